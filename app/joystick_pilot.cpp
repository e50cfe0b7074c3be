/*
 * Steers the level's on-screen joystick, either to a given push or, one frame per call, towards an
 * object. The stick and the character are looked up anew through the game manager on every call,
 * so a change of scene leaves no old pointer to them here. walkTowards() measures the distance,
 * lets stuck() judge the progress, then releases the stick or sets a new push.
 */
#include "joystick_pilot.h"

#include <fmt/format.h>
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
    // Each lookup runs only if the one before it succeeded, so failure_ names the first thing that
    // was not found.
    fw::Joystick* onScreen = target ? stick() : nullptr;
    const PlayerMovement* legs = onScreen ? walker() : nullptr;
    if (!legs) return Walk::Failed;

    glm::vec3 offset = target->transform.position() - legs->transform().position();
    offset.y = 0.0f;
    const float distance = glm::length(offset);
    // Arrival is tested first, so stuck() cannot set failure_ on the frame that arrives; the empty
    // text is what tells Arrived from Failed below. Returning here also keeps a zero offset away
    // from normalize().
    if (distance <= kArrival || stuck(*target, distance)) {
        onScreen->Release();
        walkingTo_ = nullptr;
        return failure_.empty() ? Walk::Arrived : Walk::Failed;
    }
    // The stick's push that sends the character along the offset, as the camera sees it now.
    const glm::vec3 way = glm::normalize(offset);
    // If the character's right is +x and its forward +z, an offset of (3, 0, 4) becomes the way
    // (0.6, 0, 0.8) and the push (0.6, 0.8).
    const glm::vec2 push{glm::dot(way, legs->worldDirection({1.0f, 0.0f})),
                         glm::dot(way, legs->worldDirection({0.0f, 1.0f}))};
    onScreen->Hold(push.x, push.y);
    return Walk::Walking;
}

// Paused play does not count: only frames with time passing can bring the character closer.
bool JoystickPilot::stuck(const fw::GameObject& target, float distance) {
    // The old target's address is only compared, not followed, so it does no harm if that object
    // is gone.
    if (walkingTo_ != &target) {
        walkingTo_ = &target;
        closest_ = distance;
        stalled_ = 0.0f;
    }
    constexpr float kProgress = 0.01f;
    // Measured against the closest distance so far, not the last frame's, so slow progress adds
    // up: from 2.00 m, 1.995 m keeps the stall time running and 1.98 m resets it.
    if (distance < closest_ - kProgress) {
        closest_ = distance;
        stalled_ = 0.0f;
        return false;
    }
    stalled_ += world_.time().deltaTime();
    if (stalled_ < kPatience) return false;
    failure_ = fmt::format("stuck {:.1f} m short of {} (something is in the way)", distance, target.path());
    return true;
}
