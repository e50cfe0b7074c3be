/*
 * Swaps between two sets of camera objects by switching them on and off as the player crosses a
 * trigger. Entering first aims the virtual cameras at the player who came in and then switches the
 * views; leaving undoes the switching in reverse order. The aim stays set on exit and is set
 * afresh at the next entry.
 */
#include "characters/cut_scene_one.h"

#include "platform/camera/virtual_camera.h"
#include "platform/core/scene_switches.h"
#include "platform/physics/collider.h"

using fw::setActive;

void CutSceneOne::describe(fw::Registry<CutSceneOne>& r) {
    r.purpose(
        "While the player is inside this object's trigger volume the view goes from the regular camera to a "
        "cut-scene camera rig whose three virtual cameras (children 0 to 2 of cutSceneCineCam) look at the "
        "player, the third one also following it; leaving the volume brings the regular camera back.");
    r.field("vCamera", &CutSceneOne::vCamera);
    r.field("cutSceneCineCam", &CutSceneOne::cutSceneCineCam);
    r.field("cutSceneCamera", &CutSceneOne::cutSceneCamera);
}

void CutSceneOne::OnTriggerEnter(fw::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    aimShots(other.gameObject());
    // The incoming camera goes on before the outgoing one goes off, here and on exit, so no step
    // has both switched off.
    setActive(cutSceneCineCam, true);
    setActive(cutSceneCamera, true);
    setActive(vCamera, false);
}

void CutSceneOne::OnTriggerExit(fw::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    setActive(vCamera, true);
    setActive(cutSceneCamera, false);
    setActive(cutSceneCineCam, false);
}

void CutSceneOne::aimShots(fw::GameObject& player) const {
    const fw::GameObject* shots = cutSceneCineCam.get();
    if (!shots) return;
    const auto shot = [&](std::size_t child) -> fw::VirtualCamera* {
        const fw::GameObject* holder = shots->child(child);
        // A missing child or one without a virtual camera gives null; that shot is skipped and the
        // others are still aimed.
        return holder ? holder->getComponent<fw::VirtualCamera>() : nullptr;
    };
    for (std::size_t child : {0u, 1u}) {
        if (fw::VirtualCamera* camera = shot(child)) camera->setLookAt(&player);
    }
    if (fw::VirtualCamera* camera = shot(2)) {
        camera->setFollow(&player);
        camera->setLookAt(&player);
    }
}
