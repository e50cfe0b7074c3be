/*
 * Turns joystick and key input into character movement once a frame. Update takes the combined
 * push, maps it to a level heading, turns the character and makes a single Move call that also
 * contains the fall. Footsteps and the animator's pace then follow from the same push. Only the
 * fall speed and the distance since the last footstep carry over between frames.
 */
#include "tasks/player_movement.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "levelflow/interaction_game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/joystick.h"
#include "platform/world/world.h"

namespace {

constexpr float kGroundHold = 1.0f;  // metres per second pressing a grounded character down
constexpr float kDeadZone = 0.05f;
constexpr float kStride = 0.8f;  // metres walked between footsteps

// Only shortens: right and up keys together give (1, 1), which becomes about (0.71, 0.71), so
// diagonals are no faster. Smaller pushes keep their length and walk slower.
glm::vec2 clampedToOne(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

}  // namespace

void PlayerMovement::describe(fw::Registry<PlayerMovement>& r) {
    r.field("walkSpeed", &PlayerMovement::walkSpeed);
    r.field("turnSpeed", &PlayerMovement::turnSpeed);
    r.field("joystick", &PlayerMovement::joystick);
    r.field("cameraView", &PlayerMovement::cameraView);
    r.field("animator", &PlayerMovement::animator);
}

fw::Joystick* PlayerMovement::stick() const {
    const fw::GameObject* object = joystick.get();
    if (!object && InteractionGameManager::instance)
        object = InteractionGameManager::instance->playerJoyStick.get();
    return object ? object->getComponent<fw::Joystick>() : nullptr;
}

const fw::GameObject* PlayerMovement::view() const {
    if (const fw::GameObject* own = cameraView.get()) return own;
    return InteractionGameManager::instance ? InteractionGameManager::instance->playerCamera.get() : nullptr;
}

glm::vec2 PlayerMovement::keyPush() const {
    using fw::KeyCode;
    const fw::Input& input = world().input();
    // Opposite keys cancel out, and an arrow held with its matching letter still counts as 1.
    const auto held = [&](KeyCode a, KeyCode b) { return input.getKey(a) || input.getKey(b) ? 1.0f : 0.0f; };
    return {held(KeyCode::RightArrow, KeyCode::D) - held(KeyCode::LeftArrow, KeyCode::A),
            held(KeyCode::UpArrow, KeyCode::W) - held(KeyCode::DownArrow, KeyCode::S)};
}

glm::vec2 PlayerMovement::push() const {
    const fw::Joystick* onScreen = stick();
    return clampedToOne((onScreen ? onScreen->direction() : glm::vec2(0.0f)) + keyPush());
}

glm::vec3 PlayerMovement::worldDirection(glm::vec2 stickPush) const {
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    if (const fw::GameObject* camera = view()) {
        const glm::vec3 look = camera->transform.forward();
        // A camera looking straight up or down has no horizontal direction to normalise, so world
        // +z is used.
        if (glm::length(glm::vec2(look.x, look.z)) > 1e-4f)
            forward = glm::normalize(glm::vec3(look.x, 0.0f, look.z));
    }
    // Forward turned a quarter about the vertical: (0, 0, 1) gives (1, 0, 0).
    const glm::vec3 right{forward.z, 0.0f, -forward.x};
    return right * stickPush.x + forward * stickPush.y;
}

void PlayerMovement::Update() {
    fw::CharacterController* controller = getComponent<fw::CharacterController>();
    const float seconds = world().time().deltaTime();
    if (!controller || !controller->registered() || seconds <= 0.0f) return;
    const glm::vec2 stickPush = push();
    const bool walking = glm::length(stickPush) > kDeadZone;
    const glm::vec3 heading = walking ? worldDirection(stickPush) : glm::vec3(0.0f);
    if (walking) turnTowards(heading, seconds);

    // fallSpeed_ is positive downwards, hence the minus: with gravity y at -9.8, a 0.1 s frame
    // takes it from 1.0 to 1.98. Landing resets it, so speed does not build up on the ground.
    fallSpeed_ =
        controller->isGrounded() ? kGroundHold : fallSpeed_ - world().physics().gravity().y * seconds;
    controller->Move((heading * walkSpeed + glm::vec3(0.0f, -fallSpeed_, 0.0f)) * seconds);
    // Grounding is asked again because Move may have changed it.
    if (walking && controller->isGrounded()) stepAlong(glm::length(heading) * walkSpeed * seconds);

    fw::Animator* pace = animator ? animator.get() : getComponent<fw::Animator>();
    if (pace) pace->SetFloat("speed", walking ? glm::length(stickPush) : 0.0f);
}

void PlayerMovement::stepAlong(float metres) {
    walked_ += metres;
    if (walked_ < kStride) return;
    // The remainder is kept for an even rhythm: 0.85 m leaves 0.05 m.
    walked_ -= kStride;
    world().audio().playCue("footstep");
}

void PlayerMovement::turnTowards(const glm::vec3& heading, float seconds) {
    const glm::vec3 flat{heading.x, 0.0f, heading.z};
    if (glm::length(flat) < 1e-4f) return;
    // The left-handed form makes +z the facing axis, like the default forward in worldDirection.
    const glm::quat wanted = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat now = transform().rotation();
    const float angle = glm::degrees(glm::angle(glm::inverse(now) * wanted));
    const float step = turnSpeed * seconds;
    // At 720 degrees per second a 0.02 s frame allows 14.4 degrees, so a 90 degree turn covers
    // 0.16 of the way. The first case also avoids dividing by a zero angle.
    transform().setRotation(angle <= step ? wanted : glm::slerp(now, wanted, step / angle));
}
