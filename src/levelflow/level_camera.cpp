/*
 * Switches the player camera between two components on one object, the chase camera and the orbit,
 * and runs the timed hold and the black-screen fade as coroutines on the owner. Both components
 * are looked up at each use, so a missing one skips just its own part of the effect. The rig
 * refers to the manager's fields, so a hold already waiting sees levelConcluded change.
 */
#include "levelflow/level_camera.h"

#include "levelflow/rotate_around_object.h"
#include "platform/camera/chase_camera.h"
#include "platform/core/component.h"
#include "platform/core/scene_switches.h"
#include "platform/ui/image.h"

fw::ChaseCamera* LevelCamera::chaseCamera() const {
    const fw::GameObject* camera = rig_.playerCamera.get();
    return camera ? camera->getComponent<fw::ChaseCamera>() : nullptr;
}

RotateAroundObject* LevelCamera::orbit() const {
    const fw::GameObject* camera = rig_.playerCamera.get();
    return camera ? camera->getComponent<RotateAroundObject>() : nullptr;
}

void LevelCamera::startRotation() const {
    fw::ChaseCamera* chase = chaseCamera();
    RotateAroundObject* rotation = orbit();
    // The orbit takes over the chase camera's target; without a chase camera it keeps the player
    // it already had.
    if (rotation && chase) rotation->player = chase->target;
    if (chase) chase->setEnabled(false);
    if (!rotation) return;
    rotation->axis = {0.0f, 1.0f, 0.0f};
    rotation->angle = 1.0f;
    rotation->setEnabled(true);
}

void LevelCamera::stopRotation() const {
    if (RotateAroundObject* rotation = orbit()) rotation->setEnabled(false);
    if (fw::ChaseCamera* chase = chaseCamera()) chase->setEnabled(true);
}

void LevelCamera::delay() {
    if (fw::ChaseCamera* chase = chaseCamera()) chase->setEnabled(false);
    owner_.StartCoroutine(CameraHold());
}

// A level that ended during the hold leaves the camera to the orbit.
fw::Routine LevelCamera::CameraHold() {
    co_await fw::wait_seconds(0.5f);
    if (rig_.levelConcluded) co_return;
    if (fw::ChaseCamera* chase = chaseCamera()) chase->setEnabled(true);
}

// The joystick stays hidden after the fade; prestate keeps what it was for whoever brings it back.
void LevelCamera::fadeOut(float wait) {
    // Read before the next line hides the joystick, or prestate would come out false.
    rig_.prestate = fw::activeInHierarchy(rig_.playerJoyStick);
    fw::setActive(rig_.playerJoyStick, false);
    fw::setActive(rig_.blackScreen, true);
    owner_.StartCoroutine(FadeSequence(wait));
}

fw::Routine LevelCamera::FadeSequence(float wait) {
    co_await fw::wait_seconds(wait);
    if (const fw::GameObject* cover = rig_.blackScreen.get()) {
        if (fw::Image* image = cover->getComponent<fw::Image>()) image->CrossFadeAlpha(0.0f, 2.0f, true);
    }
    // Matches the two-second fade above; a shorter wait would cut it off.
    co_await fw::wait_seconds(2.0f);
    fw::setActive(rig_.blackScreen, false);
}
