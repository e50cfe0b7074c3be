#pragma once

#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {

class Animator;

// The bones an animator's inverse-kinematics pass bends: two-bone chains for each arm (upper arm,
// forearm, hand) and each leg (thigh, shin, foot), as objects of the character's hierarchy. Every pass
// starts from the pose the bones were authored in, so a goal whose weight falls to 0 lets its limb go
// back to rest. A limb with a bone missing is left alone.
class IKSkeleton : public Behaviour<IKSkeleton, "IKSkeleton"> {
public:
    Ref<GameObject> leftUpperArm, leftLowerArm, leftHand;
    Ref<GameObject> rightUpperArm, rightLowerArm, rightHand;
    Ref<GameObject> leftUpperLeg, leftLowerLeg, leftFoot;
    Ref<GameObject> rightUpperLeg, rightLowerLeg, rightFoot;

    // Engine side (Animator): back to the authored pose, then bend the limbs towards the goals.
    void restorePose();
    void solve(const Animator& animator);

    void Awake() override;
    static void describe(Registry<IKSkeleton>& r);

private:
    struct Limb {
        GameObject* upper;
        GameObject* lower;
        GameObject* end;
    };
    // In the order of the animator's goals: left foot, right foot, left hand, right hand.
    std::array<Limb, 4> limbs() const;
    void capturePose();

    struct RestBone {
        Ref<GameObject> bone;
        glm::quat rotation;
    };
    std::vector<RestBone> rest_;
};

}  // namespace fw
