#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {

// One shot of a camera rig: a pose that follows a target at an offset and turns to look at another.
// Among the enabled virtual cameras of a rig the one with the highest priority is live and the rig's
// CameraBrain films through it; without a follow target it stays where it was placed, without a
// look-at target it keeps its own rotation.
class VirtualCamera : public Behaviour<VirtualCamera, "VirtualCamera"> {
public:
    int priority = 10;
    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    glm::vec3 followOffset{0.0f, 2.0f, -5.0f};  // in world axes, from the follow target

    void setFollow(GameObject* target) { follow = target; }
    void setLookAt(GameObject* target) { lookAt = target; }
    // Frame in which it was last enabled: among equal priorities the latest one is live.
    int enabledFrame() const { return enabledFrame_; }
    // Moves the shot to its targets (the brain calls it before filming through it).
    void aim();

    void OnEnable() override;
    static void describe(Registry<VirtualCamera>& r);

private:
    int enabledFrame_ = 0;
};

}  // namespace fw
