#include "frontend/gameplay.h"

#include <algorithm>
#include <array>

#include "ads/allads.h"
#include "frontend/scene_switches.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

using frontend::setActive;
using frontend::setComponentEnabled;
using frontend::setObjectActive;

namespace {

constexpr int kShark = 0;
constexpr int kWhale = 1;
constexpr int kCrocodile = 3;
constexpr int kBeastCount = 4;
constexpr int kCostumeCount = 3;

constexpr int kBeastPrice = 1200;
// Costume 0 of a bought beast is the beast itself, so it costs what the beast costs.
constexpr std::array<int, kCostumeCount> kCostumePrices = {kBeastPrice, 2000, 3000};
constexpr int kRewardCoins = 500;
constexpr int kDeveloperCoins = 1000;
constexpr float kClickVolume = 0.4f;
constexpr float kOrbitDegreesPerSecond = -10.0f;
constexpr const char* kCoinsKey = "TotalScore";
constexpr const char* kMenuScene = "MainMenu";
// The order in which the costume flags are looked at; the screen back button has its own.
constexpr std::array<int, kBeastCount> kShopOrder = {0, 1, 2, 3};
constexpr std::array<int, kBeastCount> kBackButtonOrder = {1, 0, 2, 3};

// One costume of the catalogue: its ownership key and in-memory copy; none for the free shark.
struct CostumeCell {
    const char* key = nullptr;
    int gameplay::*owned = nullptr;
};

// One beast of the catalogue, index = beast kind, with the screen's authored pieces that belong to it.
struct BeastRow {
    std::array<CostumeCell, kCostumeCount> costumes;
    std::vector<fw::Ref<fw::GameObject>> gameplay::*models;
    std::vector<const fw::Sprite*> gameplay::*pictures;
    fw::Ref<fw::GameObject> gameplay::*camPoint;
    bool gameplay::*flag;
};

const std::array<BeastRow, kBeastCount> kCatalogue = {{
    {{{{}, {"Shark2", &gameplay::purchasedShark2}, {"Shark3", &gameplay::purchasedShark3}}},
     &gameplay::Sharks,
     &gameplay::sharkImages,
     &gameplay::CamPos1,
     &gameplay::selectShark},
    {{{{"Player2", &gameplay::purchasedplayer2},
       {"Whale2", &gameplay::purchasedWhale2},
       {"Whale3", &gameplay::purchasedWhale3}}},
     &gameplay::Whales,
     &gameplay::whaleImages,
     &gameplay::CamPos2,
     &gameplay::selectWhale},
    {{{{"Player3", &gameplay::purchasedplayer3},
       {"Dolphin2", &gameplay::purchasedDolphin2},
       {"Dolphin3", &gameplay::purchasedDolphin3}}},
     &gameplay::Dolphins,
     &gameplay::dolphinImages,
     &gameplay::CamPos3,
     &gameplay::selectDolphin},
    {{{{"Player4", &gameplay::purchasedplayer4},
       {"Crocodile2", &gameplay::purchasedCrocodile2},
       {"Crocodile3", &gameplay::purchasedCrocodile3}}},
     &gameplay::Crocodiles,
     &gameplay::crocodileImages,
     &gameplay::CamPos4,
     &gameplay::selectCrocodile},
}};

bool isBeast(int kind) {
    return kind >= 0 && kind < kBeastCount;
}

bool isCostume(int index) {
    return index >= 0 && index < kCostumeCount;
}

// The price label shows authored texts, and the two ways of reaching costume 2 wrote it differently.
std::string_view priceText(int costume, bool fromCostumeButton) {
    switch (costume) {
        case 0:
            return "1,200";
        case 1:
            return "2000";
        default:
            return fromCostumeButton ? "3,000" : "3000";
    }
}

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

void gameplay::describe(fw::Registry<gameplay>& r) {
    r.field("cam", &gameplay::cam);
    r.field("speed", &gameplay::speed);
    r.field("Players", &gameplay::Players);
    r.field("Sharks", &gameplay::Sharks);
    r.field("Whales", &gameplay::Whales);
    r.field("Dolphins", &gameplay::Dolphins);
    r.field("Crocodiles", &gameplay::Crocodiles);
    r.field("customizeImages", &gameplay::customizeImages);
    r.field("sharkImages", &gameplay::sharkImages);
    r.field("whaleImages", &gameplay::whaleImages);
    r.field("dolphinImages", &gameplay::dolphinImages);
    r.field("crocodileImages", &gameplay::crocodileImages);
    r.field("CamPos1", &gameplay::CamPos1);
    r.field("CamPos2", &gameplay::CamPos2);
    r.field("CamPos3", &gameplay::CamPos3);
    r.field("CamPos4", &gameplay::CamPos4);
    r.field("maincanvas", &gameplay::maincanvas);
    r.field("playercustomizecanvas", &gameplay::playercustomizecanvas);
    r.field("buycar", &gameplay::buycar);
    r.field("notEnoughscr", &gameplay::notEnoughscr);
    r.field("popup", &gameplay::popup);
    r.field("LockedBike", &gameplay::LockedBike);
    r.field("prices", &gameplay::prices);
    r.field("score", &gameplay::score);
    r.field("carprice", &gameplay::carprice);
    r.field("buy", &gameplay::buy);
    r.field("DressSelectButton", &gameplay::DressSelectButton);
    r.field("next", &gameplay::next);
    r.field("back", &gameplay::back);
    r.field("sound_touch", &gameplay::sound_touch);
    r.field("nextscene", &gameplay::nextscene);
    r.operation("nextplayer", &gameplay::nextplayer);
    r.operation("backplayer", &gameplay::backplayer);
    r.operation("playerCostume", &gameplay::playerCostume);
    r.operation("mainbackbutton", &gameplay::mainbackbutton);
    r.operation("costume1", &gameplay::costume1);
    r.operation("costume2", &gameplay::costume2);
    r.operation("costume3", &gameplay::costume3);
    r.operation("BuyButton", &gameplay::BuyButton);
    r.operation("BuyYesButton", &gameplay::BuyYesButton);
    r.operation("OK", &gameplay::OK);
    r.operation("popupok", &gameplay::popupok);
    r.operation("watchVideo", &gameplay::watchVideo);
    r.operation("ifVideoWatched", &gameplay::ifVideoWatched);
    r.operation("ifVideoNotWatched", &gameplay::ifVideoNotWatched);
    r.operation("playlevel", &gameplay::playlevel);
}

void gameplay::Start() {
    playerselect = true;
    startGlide();
    world().time().setTimeScale(1.0f);
    playercount = 0;
    typecount = 0;
    audio_ = getComponent<fw::AudioSource>();
    if (audio_) audio_->volume = 1.0f;
    setComponentEnabled(buycar, false);
    setComponentEnabled(popup, false);
    setComponentEnabled(notEnoughscr, false);
    scorecount = storedCoins();
    readOwnership();
    showCoins();
    hideAllModels();
    setActive(objectAt(Players, kShark), true);
    setComponentEnabled(playercustomizecanvas, false);
    setObjectActive(buy, false);
    setActive(prices, false);
    setActive(back, false);
}

// The glide's length is measured to the whale's point, whichever point the camera heads for.
void gameplay::startGlide() {
    const fw::GameObject* camera = cam.get();
    const fw::GameObject* whalePoint = CamPos2.get();
    journeyLength = camera && whalePoint
                        ? glm::distance(camera->transform.position(), whalePoint->transform.position())
                        : 0.0f;
    startTime = world().time().time();
}

void gameplay::Update() {
    fw::World& w = world();
    if (w.input().getKeyDown(fw::KeyCode::M)) {
        // Developer key: the label keeps the old total until the next coin refresh.
        storeCoins(storedCoins() + kDeveloperCoins);
        scorecount = storedCoins();
    }
    if (w.application().platform == fw::RuntimePlatform::Android && w.input().getKey(fw::KeyCode::Escape))
        w.scenes().LoadScene(kMenuScene);
    fw::GameObject* camera = cam.get();
    if (!camera) return;
    if (playerselect) glideCamera(camera->transform);
    for (int beast = 0; beast < kBeastCount; ++beast) {
        if (this->*kCatalogue[beast].flag) orbitCostume(beast, camera->transform);
    }
}

void gameplay::nextplayer() {
    bought = false;
    clickSound();
    const int last = static_cast<int>(Players.size()) - 1;
    if (p < last) {
        ++p;
        ++playercount;
    }
    setActive(back, true);
    q = p - 1;
    setActive(LockedBike, false);
    refreshBeastOnShow(playercount);
    setActive(next, playercount < last);
    setActive(objectAt(Players, p), true);
    setActive(objectAt(Players, q), false);
}

void gameplay::backplayer() {
    bought = false;
    clickSound();
    if (p <= 0) return;
    --p;
    --playercount;
    q = p + 1;
    if (playercount == kShark) {
        BoughtItem();
        setActive(back, false);
        setActive(next, true);
    }
    // Unlike Next, Back marks the beast it lands on for the costume operations.
    if (isBeast(playercount)) flagOnly(playercount);
    refreshBeastOnShow(playercount);
    if (playercount < static_cast<int>(Players.size()) - 1) setActive(next, true);
    setActive(objectAt(Players, p), true);
    setActive(objectAt(Players, q), false);
}

void gameplay::playerCostume() {
    clickSound();
    if (!playerselect) {
        playlevel();
        return;
    }
    if (isBeast(playercount)) openCostumeView(playercount);
    playerselect = false;
}

void gameplay::mainbackbutton() {
    bought = false;
    typecount = 0;
    clickSound();
    // The load happens at the end of the frame; the costume view below still closes in this one.
    if (playerselect) world().scenes().LoadScene(kMenuScene);
    const int beast = firstFlaggedBeast(kBackButtonOrder);
    if (beast >= 0) closeCostumeView(beast);
}

void gameplay::BuyButton() {
    clickSound();
    if (playerselect) playerselecting();
    for (int beast = 0; beast < kBeastCount; ++beast) {
        if (!(this->*kCatalogue[beast].flag)) continue;
        setComponentEnabled(playercustomizecanvas, beast != kShark);
        selectingCostume();
    }
}

void gameplay::BuyYesButton() {
    scorecount = storedCoins();
    clickSound();
    if (playerselect) BuyPlayer();
    for (int beast = 0; beast < kBeastCount; ++beast) {
        if (!(this->*kCatalogue[beast].flag)) continue;
        BuyCostume(beast);
        setComponentEnabled(playercustomizecanvas, true);
    }
}

void gameplay::OK() {
    clickSound();
    setComponentEnabled(notEnoughscr, false);
    setComponentEnabled(buycar, false);
    setComponentEnabled(maincanvas, true);
    restoreCostumePanel();
}

void gameplay::popupok() {
    clickSound();
    setComponentEnabled(notEnoughscr, false);
    setComponentEnabled(popup, false);
    setComponentEnabled(maincanvas, true);
    restoreCostumePanel();
}

void gameplay::watchVideo() {
    clickSound();
}

void gameplay::ifVideoWatched() {
    storeCoins(storedCoins() + kRewardCoins);
    if (score) score->setText(std::to_string(storedCoins()));
    setComponentEnabled(notEnoughscr, false);
    setComponentEnabled(maincanvas, true);
    restoreCostumePanel();
}

void gameplay::ifVideoNotWatched() {
    setComponentEnabled(buycar, false);
    setComponentEnabled(notEnoughscr, false);
    setComponentEnabled(maincanvas, true);
}

void gameplay::playlevel() {
    if (Allads* ads = Allads::instance.get()) ads->FbIntAd();
    world().scenes().LoadScene(nextscene);
    world().time().setTimeScale(1.0f);
}

void gameplay::clickSound() {
    if (audio_) audio_->PlayOneShot(sound_touch, kClickVolume);
}

void gameplay::BoughtItem() {
    setActive(prices, false);
    setObjectActive(buy, false);
    setObjectActive(DressSelectButton, true);
    setActive(LockedBike, false);
}

void gameplay::NotBoughtItem() {
    setActive(prices, true);
    setObjectActive(buy, true);
    setObjectActive(DressSelectButton, false);
    setActive(LockedBike, true);
}

void gameplay::showSelectInsteadOfBuy() {
    setObjectActive(buy, false);
    setObjectActive(DressSelectButton, true);
}

void gameplay::showCoins() {
    if (score) score->setText(std::to_string(scorecount));
}

int gameplay::storedCoins() const {
    return world().settings().getInt(kCoinsKey);
}

void gameplay::storeCoins(int coins) {
    world().settings().setInt(kCoinsKey, coins);
}

void gameplay::readOwnership() {
    const fw::SettingsStore& settings = world().settings();
    for (const BeastRow& row : kCatalogue) {
        for (const CostumeCell& cell : row.costumes) {
            if (cell.key) this->*cell.owned = settings.getInt(cell.key);
        }
    }
}

void gameplay::hideAllModels() {
    setAllActive(Players, false);
    for (const BeastRow& row : kCatalogue) setAllActive(this->*row.models, false);
}

void gameplay::glideCamera(fw::Transform& camera) {
    lookAtFirstChild(camera, objectAt(Players, playercount).get());
    if (!isBeast(playercount)) return;
    const fw::GameObject* point = (this->*kCatalogue[playercount].camPoint).get();
    if (!point) return;
    camera.setPosition(glm::mix(camera.position(), point->transform.position(), glideProgress()));
}

// The glide runs once, from screen start; afterwards the camera jumps to a new beast's point.
float gameplay::glideProgress() const {
    // A camera authored on the whale's point has no way to go: the glide counts as done.
    if (journeyLength <= 0.0f) return 1.0f;
    return std::clamp((world().time().time() - startTime) * speed / journeyLength, 0.0f, 1.0f);
}

void gameplay::orbitCostume(int beast, fw::Transform& camera) {
    if (!isCostume(typecount)) return;
    const fw::GameObject* model = objectAt(this->*kCatalogue[beast].models, typecount).get();
    if (!model) return;
    lookAtFirstChild(camera, model);
    camera.rotateAround(model->transform.position(), {0.0f, 1.0f, 0.0f},
                        kOrbitDegreesPerSecond * world().time().deltaTime());
}

void gameplay::placeCamera(int beast) {
    fw::GameObject* camera = cam.get();
    const fw::GameObject* point = (this->*kCatalogue[beast].camPoint).get();
    if (camera && point) camera->transform.setPosition(point->transform.position());
}

void gameplay::refreshBeastOnShow(int beast) {
    if (!isBeast(beast)) return;
    setCostumeButtonPictures(beast);
    if (isCostume(typecount)) showLockState(beast, typecount, priceText(typecount, false));
}

void gameplay::setCostumeButtonPictures(int beast) {
    const std::vector<const fw::Sprite*>& pictures = this->*kCatalogue[beast].pictures;
    const std::size_t count = std::min(customizeImages.size(), pictures.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (fw::Image* image = customizeImages[i].get()) image->sprite = pictures[i];
    }
}

void gameplay::showLockState(int beast, int costume, std::string_view price) {
    const CostumeCell& cell = kCatalogue[beast].costumes[costume];
    if (!cell.owned) {
        BoughtItem();
        return;
    }
    switch (this->*cell.owned) {
        case 0:
            NotBoughtItem();
            if (carprice) carprice->setText(price);
            break;
        case 1:
            BoughtItem();
            break;
        default:
            break;  // a value the shop never writes leaves the controls as they are
    }
}

void gameplay::showCostume(int beast) {
    const std::vector<fw::Ref<fw::GameObject>>& models = this->*kCatalogue[beast].models;
    setAllActive(models, false);
    setActive(objectAt(models, typecount), true);
}

void gameplay::pickCostume(int costume) {
    bought = false;
    clickSound();
    if (costume == 0) BoughtItem();
    const int beast = firstFlaggedBeast(kShopOrder);
    if (beast < 0) return;
    if (beast == kWhale) setActive(objectAt(Players, kWhale), false);
    typecount = costume;
    showLockState(beast, costume, priceText(costume, true));
    showCostume(beast);
}

void gameplay::openCostumeView(int beast) {
    setCostumeButtonPictures(beast);
    placeCamera(beast);
    flagOnly(beast);
    setActive(objectAt(this->*kCatalogue[beast].models, 0), true);
    setActive(objectAt(Players, beast), false);
    setActive(next, false);
    setActive(back, false);
    setComponentEnabled(playercustomizecanvas, true);
}

void gameplay::closeCostumeView(int beast) {
    placeCamera(beast);
    playerselect = true;
    for (const BeastRow& row : kCatalogue) this->*row.flag = false;
    setActive(back, beast != kShark);
    setActive(next, beast != kCrocodile);
    setComponentEnabled(playercustomizecanvas, false);
    BoughtItem();
    setAllActive(Players, false);
    setActive(objectAt(Players, beast), true);
    setAllActive(this->*kCatalogue[beast].models, false);
}

bool gameplay::anyCostumeFlag() const {
    return std::any_of(kCatalogue.begin(), kCatalogue.end(),
                       [this](const BeastRow& row) { return this->*row.flag; });
}

int gameplay::firstFlaggedBeast(const std::array<int, 4>& order) const {
    for (const int beast : order) {
        if (this->*kCatalogue[beast].flag) return beast;
    }
    return -1;
}

void gameplay::flagOnly(int beast) {
    for (int kind = 0; kind < kBeastCount; ++kind) this->*kCatalogue[kind].flag = kind == beast;
}

void gameplay::restoreCostumePanel() {
    if (anyCostumeFlag()) setComponentEnabled(playercustomizecanvas, true);
}

void gameplay::playerselecting() {
    scorecount = storedCoins();
    clickSound();
    if (playercount == kShark) {
        showSelectInsteadOfBuy();
        return;
    }
    const bool affordable = isBeast(playercount) && scorecount >= kBeastPrice;
    setComponentEnabled(affordable ? buycar : notEnoughscr, true);
    setComponentEnabled(maincanvas, false);
}

void gameplay::selectingCostume() {
    scorecount = storedCoins();
    clickSound();
    if (typecount == 0) {
        showSelectInsteadOfBuy();
        return;
    }
    const bool affordable = isCostume(typecount) && scorecount >= kCostumePrices[typecount];
    setComponentEnabled(affordable ? buycar : notEnoughscr, true);
    setComponentEnabled(maincanvas, false);
}

void gameplay::BuyPlayer() {
    clickSound();
    scorecount = storedCoins();
    if (scorecount < kBeastPrice) return;  // the confirmation stays open
    setComponentEnabled(buycar, false);
    if (playercount < kWhale || playercount > kCrocodile) return;
    // The beast and its price are stored together or not at all.
    world().settings().transaction([&] {
        recordOwnership(playercount, 0);
        // A second Yes for the same beast records it again but charges nothing.
        if (!bought) storeCoins(scorecount - kBeastPrice);
    });
    bought = true;
    showPurchase();
}

void gameplay::BuyCostume(int beast) {
    clickSound();
    scorecount = storedCoins();
    setComponentEnabled(buycar, false);
    for (const int costume : {1, 2}) {
        if (typecount == costume && !bought && scorecount >= kCostumePrices[costume])
            buyCostumeCell(beast, costume);
    }
}

void gameplay::buyCostumeCell(int beast, int costume) {
    world().settings().transaction([&] {
        recordOwnership(beast, costume);
        storeCoins(scorecount - kCostumePrices[costume]);
    });
    bought = true;
    showPurchase();
}

// Ownership is read back from the store, so the screen shows what was really saved.
void gameplay::recordOwnership(int beast, int costume) {
    const CostumeCell& cell = kCatalogue[beast].costumes[costume];
    fw::SettingsStore& settings = world().settings();
    settings.setInt(cell.key, 1);
    this->*cell.owned = settings.getInt(cell.key);
}

void gameplay::showPurchase() {
    scorecount = storedCoins();
    showCoins();
    BoughtItem();
    setComponentEnabled(maincanvas, true);
}
