#pragma once

#include "platform/core/ref.h"
#include "platform/routine/routine.h"

class RotateAroundObject;

namespace fw {
class ChaseCamera;
class Component;
class GameObject;
}  // namespace fw

// The level camera's effects: the orbit around the player that replaces the chase camera at the end
// of a level, the short hold of the chase camera when a stage changes, and the fade from the black
// screen that hides the joystick.
class LevelCamera {
public:
    // The game manager's fields this works on.
    struct Rig {
        fw::Ref<fw::GameObject>& playerCamera;  // chase camera and orbit
        fw::Ref<fw::GameObject>& playerJoyStick;
        fw::Ref<fw::GameObject>& blackScreen;  // with an image
        bool& prestate;                        // the joystick's visibility before the fade
        const bool& levelConcluded;
    };

    LevelCamera(fw::Component& owner, Rig rig) : owner_(owner), rig_(rig) {}

    void startRotation() const;
    void stopRotation() const;
    void delay();
    void fadeOut(float wait);

private:
    fw::ChaseCamera* chaseCamera() const;
    RotateAroundObject* orbit() const;
    fw::Routine CameraHold();
    fw::Routine FadeSequence(float wait);

    fw::Component& owner_;
    Rig rig_;
};
