/*
 * Runs the beast selection view by writing through references into the screen's own fields, so the
 * state lives there and not in this class. Paging moves shown and the shared beast kind together,
 * and swaps the plain models through previous. Opening the costume view flags one beast and ends
 * browsing; closing it finds that beast by its flag, clears the flags and resumes browsing.
 * moveCamera reads both: it glides while browsing and orbits for a flagged beast. startGlide has
 * to run before it, since the glide is timed from startTime.
 */
#include "frontend/beast_browsing.h"

#include <algorithm>
#include <array>

#include "frontend/beast_catalogue.h"
#include "frontend/shop_display.h"
#include "platform/core/scene_switches.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/world/world.h"

using fw::setActive;
using fw::setComponentEnabled;

namespace {

// At this rate a full circle takes 36 seconds; the sign sets the direction.
constexpr float kOrbitDegreesPerSecond = -10.0f;
// The screen back button looks at the costume flags in an order of its own (the catalogue's is shark first).
constexpr std::array<int, BeastCatalogue::kBeastCount> kBackButtonOrder = {1, 0, 2, 3};

// An index outside the list gives an empty ref instead of reading past the end, so callers may
// pass the shared kind or costume unchecked.
fw::Ref<fw::GameObject> objectAt(const std::vector<fw::Ref<fw::GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

void setAllActive(const std::vector<fw::Ref<fw::GameObject>>& list, bool active) {
    for (const auto& object : list) setActive(object, active);
}

// Models are framed by their first child (the body), not by their pivot.
void lookAtFirstChild(fw::Transform& camera, const fw::GameObject* model) {
    if (model && model->childCount() > 0) camera.lookAt(model->child(0)->transform.position());
}

}  // namespace

// Without a camera or a whale point the length is 0, which glideProgress takes as already arrived.
void BeastBrowsing::startGlide() {
    const fw::GameObject* camera = stage_.cam.get();
    const fw::GameObject* whalePoint = catalogue_.beast(BeastCatalogue::kWhale).camPoint.get();
    stage_.journeyLength = camera && whalePoint
                               ? glm::distance(camera->transform.position(), whalePoint->transform.position())
                               : 0.0f;
    stage_.startTime = owner_.world().time().time();
}

// Changes only what is visible; shown and the shared kind keep their values. The models are all
// hidden first so that the shark's is the one left on.
void BeastBrowsing::showFirstBeast() const {
    hideAllModels();
    showModel(BeastCatalogue::kShark, true);
    setComponentEnabled(stage_.costumePanel, false);
    display_.hidePriceAndBuy();
    setActive(stage_.back, false);
}

void BeastBrowsing::moveCamera() const {
    fw::GameObject* camera = stage_.cam.get();
    if (!camera) return;
    // The two steps are not exclusive: previousBeast sets a flag while browsing stays on.
    if (stage_.browsing) glideCamera(camera->transform);
    for (int beast = 0; beast < BeastCatalogue::kBeastCount; ++beast) {
        if (catalogue_.beast(beast).flag) orbitCostume(beast, camera->transform);
    }
}

// The glide runs once, from screen start; afterwards the camera jumps to a new beast's point.
float BeastBrowsing::glideProgress() const {
    // A camera authored on the whale's point has no way to go: the glide counts as done.
    if (stage_.journeyLength <= 0.0f) return 1.0f;
    // With a length of 20 and a speed of 5, progress is 0.25 after one second and stays at 1 from
    // the fourth second on.
    const float elapsed = owner_.world().time().time() - stage_.startTime;
    return std::clamp(elapsed * stage_.speed / stage_.journeyLength, 0.0f, 1.0f);
}

void BeastBrowsing::glideCamera(fw::Transform& camera) const {
    lookAtFirstChild(camera, objectAt(stage_.players, choice_.kind()).get());
    if (!BeastCatalogue::isBeast(choice_.kind())) return;
    const fw::GameObject* point = catalogue_.beast(choice_.kind()).camPoint.get();
    if (!point) return;
    // The blend starts from where the camera is now, not from where the glide began, so steps
    // compound: 20 units away at progress 0.25, this frame leaves 15. At progress 1 the camera
    // lands on the point at once.
    camera.setPosition(glm::mix(camera.position(), point->transform.position(), glideProgress()));
}

void BeastBrowsing::orbitCostume(int beast, fw::Transform& camera) const {
    if (!BeastCatalogue::isCostume(choice_.costume())) return;
    const fw::GameObject* model = objectAt(catalogue_.beast(beast).models, choice_.costume()).get();
    if (!model) return;
    // The aim is the model's first child, while the circle is centred on the model's own position.
    // Scaling by deltaTime keeps the speed independent of frame rate: 0.02 s turns 0.2 degrees.
    lookAtFirstChild(camera, model);
    camera.rotateAround(model->transform.position(), {0.0f, 1.0f, 0.0f},
                        kOrbitDegreesPerSecond * owner_.world().time().deltaTime());
}

void BeastBrowsing::placeCamera(int beast) const {
    fw::GameObject* camera = stage_.cam.get();
    const fw::GameObject* point = catalogue_.beast(beast).camPoint.get();
    if (camera && point) camera->transform.setPosition(point->transform.position());
}

void BeastBrowsing::hideAllModels() const {
    setAllActive(stage_.players, false);
    for (int beast = 0; beast < BeastCatalogue::kBeastCount; ++beast)
        setAllActive(catalogue_.beast(beast).models, false);
}

void BeastBrowsing::showModel(int beast, bool shown) const {
    setActive(objectAt(stage_.players, beast), shown);
}

// From beast 1 of four, shown and kind become 2 and previous 1, so model 2 appears and model 1
// goes. On the last beast neither index moves, and the same model is simply shown again.
void BeastBrowsing::nextBeast() {
    stage_.bought = false;
    display_.click();
    const int last = static_cast<int>(stage_.players.size()) - 1;
    if (stage_.shown < last) {
        ++stage_.shown;
        ++choice_.kind();
    }
    setActive(stage_.back, true);
    stage_.previous = stage_.shown - 1;
    display_.hideLock();
    refreshBeastOnShow(choice_.kind());
    setActive(stage_.next, choice_.kind() < last);
    showModel(stage_.shown, true);
    showModel(stage_.previous, false);
}

void BeastBrowsing::previousBeast() {
    stage_.bought = false;
    display_.click();
    // On the first beast a press still clicks and clears bought, but pages nowhere.
    if (stage_.shown <= 0) return;
    --stage_.shown;
    --choice_.kind();
    // Paging down, the model to hide is the one above, the reverse of nextBeast.
    stage_.previous = stage_.shown + 1;
    if (choice_.kind() == BeastCatalogue::kShark) {
        display_.showOwned();
        setActive(stage_.back, false);
        setActive(stage_.next, true);
    }
    // Unlike Next, Back marks the beast it lands on for the costume operations.
    if (BeastCatalogue::isBeast(choice_.kind())) catalogue_.flagOnly(choice_.kind());
    refreshBeastOnShow(choice_.kind());
    if (choice_.kind() < static_cast<int>(stage_.players.size()) - 1) setActive(stage_.next, true);
    showModel(stage_.shown, true);
    showModel(stage_.previous, false);
}

void BeastBrowsing::refreshBeastOnShow(int beast) const {
    // The catalogue indexes its array without a range check, so the kind has to be tested before
    // it is used.
    if (!BeastCatalogue::isBeast(beast)) return;
    setCostumeButtonPictures(beast);
    if (BeastCatalogue::isCostume(choice_.costume()))
        display_.showLockState(beast, choice_.costume(), catalogue_.priceText(beast, choice_.costume()));
}

void BeastBrowsing::setCostumeButtonPictures(int beast) const {
    const std::vector<const fw::Sprite*>& pictures = catalogue_.beast(beast).pictures;
    // The shorter list decides: with three buttons and two pictures, the third button keeps its
    // picture.
    const std::size_t count = std::min(stage_.costumeButtons.size(), pictures.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (fw::Image* image = stage_.costumeButtons[i].get()) image->sprite = pictures[i];
    }
}

void BeastBrowsing::showCostume(int beast) const {
    const std::vector<fw::Ref<fw::GameObject>>& models = catalogue_.beast(beast).models;
    setAllActive(models, false);
    setActive(objectAt(models, choice_.costume()), true);
}

// The costume index is not changed: it is 0 in browsing.
void BeastBrowsing::openCostumeView() {
    const int beast = choice_.kind();
    if (BeastCatalogue::isBeast(beast)) {
        setCostumeButtonPictures(beast);
        // The camera jumps here because the glide may still be under way, and it stops once
        // browsing is off.
        placeCamera(beast);
        // This flag makes moveCamera circle the costume and tells pickCostume and closeCostumeView
        // which beast is meant.
        catalogue_.flagOnly(beast);
        setActive(objectAt(catalogue_.beast(beast).models, 0), true);
        showModel(beast, false);
        setActive(stage_.next, false);
        setActive(stage_.back, false);
        setComponentEnabled(stage_.costumePanel, true);
    }
    stage_.browsing = false;
}

// Browsing resumes on the beast whose costume view closes; the first flag found clears them all.
void BeastBrowsing::closeCostumeView() {
    const int beast = catalogue_.firstFlagged(kBackButtonOrder);
    // No flag means no costume view to close, so everything stays as it is.
    if (beast < 0) return;
    placeCamera(beast);
    stage_.browsing = true;
    catalogue_.flagOnly(-1);
    // The shark is the first beast and the crocodile the last, so each lacks the button that would
    // lead past it.
    setActive(stage_.back, beast != BeastCatalogue::kShark);
    setActive(stage_.next, beast != BeastCatalogue::kCrocodile);
    setComponentEnabled(stage_.costumePanel, false);
    display_.showOwned();
    setAllActive(stage_.players, false);
    showModel(beast, true);
    setAllActive(catalogue_.beast(beast).models, false);
}

void BeastBrowsing::pickCostume(int costume) {
    stage_.bought = false;
    display_.click();
    if (costume == 0) display_.showOwned();
    const int beast = catalogue_.costumeBeast();
    if (beast < 0) return;
    if (beast == BeastCatalogue::kWhale) showModel(BeastCatalogue::kWhale, false);
    // Stored only once a flagged beast is found, so a press without one leaves the shared costume
    // alone. showCostume reads this value, so it must be set before that call.
    choice_.costume() = costume;
    display_.showLockState(beast, costume, catalogue_.priceText(beast, costume));
    showCostume(beast);
}
