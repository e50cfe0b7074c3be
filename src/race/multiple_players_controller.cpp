#include "race/multiple_players_controller.h"

#include "frontend/gameplay.h"
#include "levelflow/interaction_game_manager.h"
#include "platform/camera/chase_camera.h"
#include "platform/scene/world.h"

namespace {

constexpr const char* kTooFewPlayers =
    "MultiplePlayersController Scripts does not has enough Players against inapp request.";

// The manager may not have woken yet when this controller is created beside it.
InteractionGameManager* gameManagerBeside(const fw::Component& component) {
    if (InteractionGameManager* manager = InteractionGameManager::instance.get()) return manager;
    return component.getComponent<InteractionGameManager>();
}

}  // namespace

void MultiplePlayersController::describe(fw::Registry<MultiplePlayersController>& r) {
    using M = MultiplePlayersController;
    r.field("playerCamera", &M::playerCamera);
    r.field("Players", &M::Players);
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
    if (kind >= static_cast<int>(Players.size())) {
        world().log().error(kTooFewPlayers);
        return;
    }
    getPlayer(kind);
}

bool MultiplePlayersController::hasPlayer(int no) const {
    return no >= 0 && no < static_cast<int>(Players.size()) && Players[static_cast<std::size_t>(no)];
}

void MultiplePlayersController::getPlayer(int no) {
    if (!hasPlayer(no)) return;
    number = no;
    fw::GameObject& beast = *Players[static_cast<std::size_t>(no)];
    InteractionGameManager* manager = gameManagerBeside(*this);
    if (manager) manager->player = &beast;
    frameCamera(no);
    if (!beast.activeInHierarchy()) beast.SetActive(true);
    if (manager) manager->CameraDelay();
}

void MultiplePlayersController::frameCamera(int no) const {
    const fw::GameObject* camera = playerCamera.get();
    fw::ChaseCamera* chase = camera ? camera->getComponent<fw::ChaseCamera>() : nullptr;
    if (!chase) return;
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
    const int next = number + 1;
    getPlayer(next >= 0 && next < static_cast<int>(Players.size()) ? next : 0);
}
