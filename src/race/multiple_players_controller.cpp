/*
 * Selects the player's beast for the race from the shop's choice in gameplay::playercount and
 * gameplay::typecount. Awake first dresses that beast and then hands it to getPlayer, which
 * records its index in number, gives it to the game manager, frames the camera on it and activates
 * it. getNewPlayer later goes through getPlayer too, so index, manager and camera change together.
 * The beast kind is the shared index: the same number picks the entry in Players, the costume list
 * and the camera settings.
 */
#include "race/multiple_players_controller.h"

#include "frontend/gameplay.h"
#include "levelflow/interaction_game_manager.h"
#include "platform/camera/chase_camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world/world.h"

namespace {

constexpr const char* kTooFewPlayers =
    "MultiplePlayersController Scripts does not has enough Players against inapp request.";

// The manager may not have woken yet when this controller is created beside it.
InteractionGameManager* gameManagerBeside(const fw::Component& component) {
    if (InteractionGameManager* manager = InteractionGameManager::instance.get()) return manager;
    return component.getComponent<InteractionGameManager>();
}

// The shark's model sits under its first child; the other beasts carry theirs from the root down. The
// beasts not yet chosen are inactive, so inactive renderers count.
fw::MeshRenderer* costumeRenderer(const fw::GameObject& beast, int kind) {
    const fw::GameObject* searchRoot = kind == 0 ? beast.child(0) : &beast;
    return searchRoot ? searchRoot->getComponentInChildren<fw::MeshRenderer>(true) : nullptr;
}

}  // namespace

void MultiplePlayersController::describe(fw::Registry<MultiplePlayersController>& r) {
    r.purpose(
        "Puts the beast chosen in the shop into the race, dressed in the chosen costume and framed by that "
        "beast's own chase-camera settings.");
    using M = MultiplePlayersController;
    r.field("playerCamera", &M::playerCamera);
    r.field("Players", &M::Players);
    r.field("playerOne", &M::playerOne);
    r.field("playerTwo", &M::playerTwo);
    r.field("playerThree", &M::playerThree);
    r.field("playerFour", &M::playerFour);
    r.field("camSettings", &M::camSettings);
    r.field("useInApp", &M::useInApp);
    r.field("number", &M::number);
    r.operation("getPlayer", &M::getPlayer);
    r.operation("getCurrentPlayer", &M::getCurrentPlayer);
    r.operation("getNewPlayer", &M::getNewPlayer);
}

MultiplePlayersController* MultiplePlayersController::ofGameManager() {
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    return manager ? manager->getComponent<MultiplePlayersController>() : nullptr;
}

void MultiplePlayersController::Awake() {
    if (!useInApp) return;
    const int kind = gameplay::playercount;
    // Only a kind past the end of Players is reported: with four entries, kind 4 logs the error. A
    // negative kind gets past this test, but hasPlayer turns it away in both calls below, so
    // nothing is selected.
    if (kind >= static_cast<int>(Players.size())) {
        world().log().error(kTooFewPlayers);
        return;
    }
    // Dressing comes before getPlayer activates the beast, so a beast that starts inactive is
    // first shown in its chosen costume.
    dress(kind, gameplay::typecount);
    getPlayer(kind);
}

// A costume outside the beast's list keeps the authored material.
void MultiplePlayersController::dress(int kind, int costume) const {
    const std::vector<const fw::Material*>* costumes = costumesOf(kind);
    // The costume must pass two limits, kCostumes here and the length of the beast's own list
    // below. Costume 2 is refused for a beast with two materials, and costume 3 is refused however
    // long the list is.
    if (!costumes || !hasPlayer(kind) || costume < 0 || costume >= kCostumes) return;
    if (costume >= static_cast<int>(costumes->size())) return;
    if (fw::MeshRenderer* renderer = costumeRenderer(*Players[static_cast<std::size_t>(kind)], kind))
        renderer->material = (*costumes)[static_cast<std::size_t>(costume)];
}

const std::vector<const fw::Material*>* MultiplePlayersController::costumesOf(int kind) const {
    switch (kind) {
        case 0:
            return &playerOne;
        case 1:
            return &playerTwo;
        case 2:
            return &playerThree;
        case 3:
            return &playerFour;
        default:
            return nullptr;
    }
}

bool MultiplePlayersController::hasPlayer(int no) const {
    // The last term tests the reference itself, so an index inside the list whose entry is empty
    // also counts as no player.
    return no >= 0 && no < static_cast<int>(Players.size()) && Players[static_cast<std::size_t>(no)];
}

void MultiplePlayersController::getPlayer(int no) {
    if (!hasPlayer(no)) return;
    number = no;
    fw::GameObject& beast = *Players[static_cast<std::size_t>(no)];
    InteractionGameManager* manager = gameManagerBeside(*this);
    // The manager and the camera get the new beast before it is activated, and CameraDelay is
    // called last, when player already names this beast.
    if (manager) manager->player = &beast;
    frameCamera(no);
    if (!beast.activeInHierarchy()) beast.SetActive(true);
    if (manager) manager->CameraDelay();
}

void MultiplePlayersController::frameCamera(int no) const {
    const fw::GameObject* camera = playerCamera.get();
    fw::ChaseCamera* chase = camera ? camera->getComponent<fw::ChaseCamera>() : nullptr;
    if (!chase) return;
    // Indexing needs no check here because getPlayer has already passed the index through
    // hasPlayer. The target is set before the settings are looked up, so a beast without an entry
    // in camSettings is still followed, with the height, distance and angle the camera already
    // had.
    chase->target = Players[static_cast<std::size_t>(no)];
    if (no >= static_cast<int>(camSettings.size())) return;
    const PersonSpecCamSettings& framing = camSettings[static_cast<std::size_t>(no)];
    chase->height = framing.height;
    chase->distance = framing.distance;
    chase->Angle = framing.angle;
}

fw::GameObject* MultiplePlayersController::getCurrentPlayer() {
    return hasPlayer(number) ? Players[static_cast<std::size_t>(number)].get() : nullptr;
}

// From the last entry, or from an index outside the list, back to the first.
void MultiplePlayersController::getNewPlayer() {
    // With four players, index 3 gives 4, which is out of range and becomes 0.
    const int next = number + 1;
    getPlayer(next >= 0 && next < static_cast<int>(Players.size()) ? next : 0);
}
