/*
 * Runs the level's intro tour as a coroutine that steps through the shots while the frame update
 * moves the camera. The two meet in shared state: beginShot copies a shot into the current fields
 * and raises one movement flag, moveCamera reads them each frame, and endShot lowers the flags.
 * Start must record the chase camera's target before the first shot, because the tour ends by
 * restoring it. Once stop is set, the frame update no longer holds the chase camera off.
 */
#include "levelflow/point_of_interests_in_level.h"

#include "levelflow/level_manager.h"
#include "levelflow/rotate_around_object.h"
#include "platform/camera/chase_camera.h"
#include "platform/core/scene_switches.h"
#include "platform/world/world.h"

namespace {

constexpr float kHandBackSeconds = 1.0f;  // the chase camera settles on the player before play goes on
// Left in the orbit component between shots, while it is disabled and so turns nothing.
constexpr float kOrbitAngleAtRest = 1.0f;
constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// Moves from a point towards a target by at most a step, never past the target.
glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 gap = to - from;
    const float length = glm::length(gap);
    // A gap of 0.5 with a step of 2 lands on the target itself. The zero test matters for a
    // negative step, which passes the first test and would otherwise divide by zero.
    if (length <= maxStep || length == 0.0f) return to;
    // With a gap of 10 along one axis and a step of 2, the result lies 2 along that axis.
    return from + gap / length * maxStep;
}

}  // namespace

// Registers the tour's working state, such as the movement flags, beside the authored fields. The
// names are plain strings, so renaming a member leaves its registered name as it was.
void PointOfInterestsInLevel::describe(fw::Registry<PointOfInterestsInLevel>& r) {
    r.field("focusItems", &PointOfInterestsInLevel::focusItems);
    r.field("mainCamera", &PointOfInterestsInLevel::mainCamera);
    r.field("wait", &PointOfInterestsInLevel::wait);
    r.field("CameraSpeed", &PointOfInterestsInLevel::CameraSpeed);
    r.field("CutSceneInvisibles", &PointOfInterestsInLevel::CutSceneInvisibles);
    r.field("infoPanel", &PointOfInterestsInLevel::infoPanel);
    r.field("infoText", &PointOfInterestsInLevel::infoText);
    r.field("levelManager", &PointOfInterestsInLevel::levelManager);
    r.field("camSetup", &PointOfInterestsInLevel::camSetup);
    r.field("preCamFocus", &PointOfInterestsInLevel::preCamFocus);
    r.field("item", &PointOfInterestsInLevel::item);
    r.field("zoomOutTrans", &PointOfInterestsInLevel::zoomOutTrans);
    r.field("zoomingIn", &PointOfInterestsInLevel::zoomingIn);
    r.field("zoomingOut", &PointOfInterestsInLevel::zoomingOut);
    r.field("rotate", &PointOfInterestsInLevel::rotate);
    r.field("distance", &PointOfInterestsInLevel::distance);
    r.field("stop", &PointOfInterestsInLevel::stop);
    r.operation("ShowPOI", &PointOfInterestsInLevel::ShowPOI);
    r.operation("HideCutSceneInvisiables", &PointOfInterestsInLevel::HideCutSceneInvisiables);
    r.operation("ShowCutSceneInvisibles", &PointOfInterestsInLevel::ShowCutSceneInvisibles);
}

void PointOfInterestsInLevel::Start() {
    HideCutSceneInvisiables();
    if (const fw::ChaseCamera* follow = chase()) preCamFocus = follow->target;
    // Until a zoom out shot names a destination, this is the camera itself, so pulling back to it
    // would move nothing.
    zoomOutTrans = mainCamera;
    if (LevelManager* level = manager()) level->PauseTime(true);
    StartCoroutine(ShowPOI());
}

void PointOfInterestsInLevel::Update() {
    if (fw::GameObject* camera = mainCamera.get()) moveCamera(camera->transform);
    // Nothing else may hand the camera back to the player while the tour runs.
    if (fw::ChaseCamera* follow = chase(); follow && !stop && follow->enabled()) follow->setEnabled(false);
}

fw::Routine PointOfInterestsInLevel::ShowPOI() {
    // With no shots the loop is skipped, and the tour goes straight to handing back the camera and
    // reporting done.
    for (std::size_t i = 0; i < focusItems.items.size(); ++i) {
        beginShot(i);
        // beginShot has just set wait from the shot's duration, so it has to run before this line
        // reads it.
        co_await fw::wait_seconds(wait);
        endShot();
    }
    handBackCamera();
    co_await fw::wait_seconds(kHandBackSeconds);
    ShowCutSceneInvisibles();
    // The timer runs after the tour even where the level had it off.
    if (LevelManager* level = manager()) {
        level->PauseTime(false);
        // Reported last, when the camera is back, the hidden objects are restored and the timer is
        // running.
        level->StageDone(*this);
    }
}

// Run this once before each restore: a second call in a row would find the objects already hidden,
// record them as inactive, and ShowCutSceneInvisibles would then bring nothing back.
void PointOfInterestsInLevel::HideCutSceneInvisiables() {
    // Two passes: hiding one item first would make its hidden children read as inactive.
    for (StatePreserver& entry : CutSceneInvisibles) {
        const fw::GameObject* object = entry.item.get();
        // An empty reference is recorded as inactive, so the restore passes over it.
        entry.preState = object && object->activeInHierarchy();
    }
    for (const StatePreserver& entry : CutSceneInvisibles) fw::setActive(entry.item, false);
}

void PointOfInterestsInLevel::ShowCutSceneInvisibles() {
    for (const StatePreserver& entry : CutSceneInvisibles) {
        if (entry.preState) fw::setActive(entry.item, true);
    }
}

void PointOfInterestsInLevel::beginShot(std::size_t index) {
    // A copy, so changes to the current shot during the tour leave the authored list alone.
    camSetup = focusItems.items[index];
    item = camSetup.centerOfFocus;
    distance = camSetup.distance;
    if (fw::ChaseCamera* follow = chase()) follow->setEnabled(false);
    showCaption(index);
    CameraSpeed = camSetup.camSpeed;
    wait = camSetup.duration;
    // Comes last because it reads the shot, focus and speed set above. It only raises a flag, so
    // endShot must have cleared the previous shot's.
    startMovement();
}

// The first shot's caption always shows; a later one replaces it only when the shot asks to. An empty
// caption leaves the one before on screen.
void PointOfInterestsInLevel::showCaption(std::size_t index) {
    if (camSetup.infotext.empty() || (index > 0 && !camSetup.changeText)) return;
    if (fw::Text* label = infoText.get()) label->setText(camSetup.infotext);
    // Reached only with a caption to show, so a tour without captions leaves the panel as it was.
    if (fw::GameObject* panel = infoPanel.get(); panel && !panel->activeSelf()) panel->SetActive(true);
}

void PointOfInterestsInLevel::startMovement() {
    switch (camSetup.camEffect) {
        case CamSetUp::CamEffects::ZOOM_IN:
            placeCameraAt(camSetup.CameraPosition);
            // After the placing, which also copies a rotation that would otherwise undo this turn.
            lookAtFocus();
            zoomingIn = true;
            break;
        case CamSetUp::CamEffects::ZOOM_OUT:
            // Starts on the focus itself, keeping its heading until it has pulled back a little.
            if (fw::GameObject* camera = mainCamera.get(); camera && item)
                camera->transform.setPosition(item->transform.position());
            // For a zoom out the shot's camera position is where the movement ends, not where it
            // starts.
            zoomOutTrans = camSetup.CameraPosition;
            zoomingOut = true;
            break;
        case CamSetUp::CamEffects::ROTATIE_AROUND:
            placeCameraAt(camSetup.CameraPosition);
            lookAtFocus();
            if (RotateAroundObject* circle = orbit()) {
                circle->player = item;
                circle->axis = kWorldUp;
                // One number serves two units here. A speed of 2 turns the camera 2 degrees per
                // frame, while moveCamera uses it to close in by 2 units per second.
                circle->angle = CameraSpeed;
                // Switched on after its centre, axis and angle are set, so it does not turn with
                // the values left by endShot.
                circle->setEnabled(true);
            }
            rotate = true;
            break;
    }
}

// Clears every movement whatever the shot used, so nothing here moves the camera once the chase
// camera has it back. The focus itself stays in item.
void PointOfInterestsInLevel::endShot() {
    zoomingIn = false;
    zoomingOut = false;
    rotate = false;
    if (RotateAroundObject* circle = orbit()) {
        circle->player.reset();
        circle->angle = kOrbitAngleAtRest;
        circle->setEnabled(false);
    }
}

// Back to the target the chase camera had when the tour began, whatever changed it meanwhile.
void PointOfInterestsInLevel::handBackCamera() {
    // Without this the next Update would switch the chase camera off again.
    stop = true;
    if (fw::ChaseCamera* follow = chase()) {
        follow->target = preCamFocus;
        follow->setEnabled(true);
    }
}

void PointOfInterestsInLevel::moveCamera(fw::Transform& camera) const {
    const fw::GameObject* focus = item.get();
    if (!focus) return;
    const glm::vec3 target = focus->transform.position();
    // Speed is in units per second: 6 with a frame of 0.02 seconds gives a step of 0.12.
    const float step = CameraSpeed * world().time().deltaTime();
    if (zoomingIn) {
        // Checked before the step, so the camera may end slightly inside the distance: from 3.05
        // away, with a distance of 3 and a step of 0.12, it moves to 2.93 and then holds.
        if (glm::distance(camera.position(), target) > distance)
            camera.setPosition(moveTowards(camera.position(), target, step));
    } else if (zoomingOut) {
        camera.lookAt(target);
        if (const fw::GameObject* destination = zoomOutTrans.get())
            camera.setPosition(moveTowards(camera.position(), destination->transform.position(), step));
    } else if (rotate) {
        // Closes in with no stopping distance while the orbit turns it about the focus.
        camera.setPosition(moveTowards(camera.position(), target, step));
    }
}

void PointOfInterestsInLevel::placeCameraAt(const fw::Ref<fw::GameObject>& pose) const {
    fw::GameObject* camera = mainCamera.get();
    const fw::GameObject* start = pose.get();
    // With no pose the camera stays where the last shot left it.
    if (!camera || !start) return;
    camera->transform.setPosition(start->transform.position());
    camera->transform.setRotation(start->transform.rotation());
}

void PointOfInterestsInLevel::lookAtFocus() const {
    fw::GameObject* camera = mainCamera.get();
    const fw::GameObject* focus = item.get();
    if (camera && focus) camera->transform.lookAt(focus->transform.position());
}

LevelManager* PointOfInterestsInLevel::manager() const {
    if (LevelManager* authored = levelManager.get()) return authored;
    return getComponentInParent<LevelManager>();
}

// Looked up from mainCamera on each call, and null when the camera or its component is missing, so
// callers must check.
fw::ChaseCamera* PointOfInterestsInLevel::chase() const {
    const fw::GameObject* camera = mainCamera.get();
    return camera ? camera->getComponent<fw::ChaseCamera>() : nullptr;
}

RotateAroundObject* PointOfInterestsInLevel::orbit() const {
    const fw::GameObject* camera = mainCamera.get();
    return camera ? camera->getComponent<RotateAroundObject>() : nullptr;
}
