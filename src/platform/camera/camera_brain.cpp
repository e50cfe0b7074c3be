/*
 * Chooses a virtual camera afresh each LateUpdate from priorities and enabled frames, has it aim
 * itself, then copies its pose onto this object.
 */
#include "platform/camera/camera_brain.h"

#include "platform/camera/virtual_camera.h"

namespace fw {

void CameraBrain::describe(Registry<CameraBrain>& r) {
    r.purpose(
        "The camera of a virtual-camera rig: after every Update it takes the pose of the rig's live virtual "
        "camera (the enabled one of highest priority under `rig`, the latest enabled among equals).");
    r.field("rig", &CameraBrain::rig);
}

VirtualCamera* CameraBrain::chooseLive() const {
    const GameObject& root = rig ? *rig : gameObject();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : root.getComponentsInChildren<VirtualCamera>()) {
        if (!candidate->isActiveAndEnabled()) continue;
        // The >= lets the later one in the list win when priority and frame are both equal.
        if (!best || candidate->priority > best->priority ||
            (candidate->priority == best->priority && candidate->enabledFrame() >= best->enabledFrame()))
            best = candidate;
    }
    return best;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* chosen = chooseLive();
    live_ = chosen;
    // With none enabled, the object keeps the pose it had.
    if (!chosen) return;
    // Aiming comes before the copy, or the pose taken would miss this frame's target movement.
    chosen->aim();
    transform().setPosition(chosen->transform().position());
    transform().setRotation(chosen->transform().rotation());
}

}  // namespace fw
