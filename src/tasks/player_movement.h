#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {
class Animator;
class CharacterController;
class Joystick;
}  // namespace fw

// Walks the story levels' player character: the level's on-screen joystick and the arrow and WASD
// keys push it relative to the level camera's view (forward is away from the camera), it turns to
// face where it goes, and gravity pulls it down, all through its character controller. The walking
// pace goes to the animator's float "speed" (0 standing, 1 full pace).
class PlayerMovement : public fw::Behaviour<PlayerMovement, "PlayerMovement"> {
public:
    float walkSpeed = 3.0f;              // metres per second at a full push
    float turnSpeed = 720.0f;            // degrees per second
    fw::Ref<fw::GameObject> joystick;    // unset: the game manager's playerJoyStick
    fw::Ref<fw::GameObject> cameraView;  // unset: the game manager's playerCamera
    fw::Ref<fw::Animator> animator;      // unset: the animator on this object

    // The push of this frame, joystick and keys together, at most 1 long (x right, y forward).
    glm::vec2 push() const;
    // Where a push sends the character in the world, as seen from the level camera.
    glm::vec3 worldDirection(glm::vec2 stick) const;

    void Update() override;
    static void describe(fw::Registry<PlayerMovement>& r);

private:
    fw::Joystick* stick() const;
    const fw::GameObject* view() const;
    glm::vec2 keyPush() const;
    void turnTowards(const glm::vec3& heading, float seconds);

    // Counts the metres walked on the ground and sounds a footstep every stride.
    void stepAlong(float metres);

    float fallSpeed_ = 0.0f;
    float walked_ = 0.0f;  // since the last footstep
};
