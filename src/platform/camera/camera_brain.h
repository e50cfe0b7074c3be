#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {

class VirtualCamera;

// The camera of a virtual-camera rig: after every Update it takes the pose of the rig's live virtual
// camera (the enabled one of highest priority under `rig`, the latest enabled among equals). A scene
// switches from its regular camera to the rig by activating the brain's object and deactivating the
// regular camera's, and back the other way.
class CameraBrain : public Behaviour<CameraBrain, "CameraBrain"> {
public:
    Ref<GameObject> rig;  // the virtual cameras below this object compete; unset: the brain's own children

    // The virtual camera filmed through in the last frame (empty while none is enabled).
    VirtualCamera* liveCamera() const { return live_.get(); }
    // Picks the live camera now, as the next LateUpdate will.
    VirtualCamera* chooseLive() const;

    void LateUpdate() override;
    static void describe(Registry<CameraBrain>& r);

private:
    Ref<VirtualCamera> live_;
};

}  // namespace fw
