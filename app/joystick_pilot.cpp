#include "joystick_pilot.h"

#include <glm/geometric.hpp>

#include "levelflow/interaction_game_manager.h"
#include "platform/ui/joystick.h"
#include "platform/world/world.h"
#include "tasks/player_movement.h"

fw::Joystick* JoystickPilot::stick() {
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    const fw::GameObject* object = manager ? manager->playerJoyStick.get() : nullptr;
    fw::Joystick* found = object ? object->getComponent<fw::Joystick>() : nullptr;
    if (!found)
        failure_ = "this scene has no level joystick (the game manager's playerJoyStick with a Joystick)";
    return found;
}

PlayerMovement* JoystickPilot::walker() {
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    const fw::GameObject* player = manager ? manager->player.get() : nullptr;
    PlayerMovement* found = player ? player->getComponent<PlayerMovement>() : nullptr;
    if (!found) failure_ = "this scene's player does not walk (no PlayerMovement)";
    return found;
}

std::string JoystickPilot::hold(glm::vec2 push) {
    fw::Joystick* onScreen = stick();
    if (!onScreen) return failure_;
    onScreen->Hold(push.x, push.y);
    return {};
}

JoystickPilot::Walk JoystickPilot::walkTowards(std::string_view path) {
    failure_.clear();
    const fw::GameObject* target = world_.findPath(path);
    if (!target) failure_ = "no object " + std::string(path);
    fw::Joystick* onScreen = target ? stick() : nullptr;
    const PlayerMovement* legs = onScreen ? walker() : nullptr;
    if (!legs) return Walk::Failed;

    glm::vec3 offset = target->transform.position() - legs->transform().position();
    offset.y = 0.0f;
    if (glm::length(offset) <= kArrival) {
        onScreen->Release();
        return Walk::Arrived;
    }
    // The stick's push that sends the character along the offset, as the camera sees it now.
    const glm::vec3 way = glm::normalize(offset);
    const glm::vec2 push{glm::dot(way, legs->worldDirection({1.0f, 0.0f})),
                         glm::dot(way, legs->worldDirection({0.0f, 1.0f}))};
    onScreen->Hold(push.x, push.y);
    return Walk::Walking;
}
