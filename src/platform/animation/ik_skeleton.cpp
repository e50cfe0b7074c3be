/*
 * Bends a character's arms and legs towards the goals and hints held by an animator. Awake records
 * the bones' local rotations; each pass must then call restorePose before solve, because solve
 * blends from wherever the bones stand. Without the restore, a partial weight would build on the
 * last result and creep towards the goal frame after frame.
 */
#include "platform/animation/ik_skeleton.h"

#include "platform/animation/animator.h"
#include "platform/animation/two_bone_ik.h"

namespace fw {

void IKSkeleton::describe(Registry<IKSkeleton>& r) {
    r.purpose(
        "The bones an animator's inverse-kinematics pass bends: two-bone chains for each arm (upper arm, "
        "forearm, hand) and each leg (thigh, shin, foot), as objects of the character's hierarchy.");
    r.field("leftUpperArm", &IKSkeleton::leftUpperArm);
    r.field("leftLowerArm", &IKSkeleton::leftLowerArm);
    r.field("leftHand", &IKSkeleton::leftHand);
    r.field("rightUpperArm", &IKSkeleton::rightUpperArm);
    r.field("rightLowerArm", &IKSkeleton::rightLowerArm);
    r.field("rightHand", &IKSkeleton::rightHand);
    r.field("leftUpperLeg", &IKSkeleton::leftUpperLeg);
    r.field("leftLowerLeg", &IKSkeleton::leftLowerLeg);
    r.field("leftFoot", &IKSkeleton::leftFoot);
    r.field("rightUpperLeg", &IKSkeleton::rightUpperLeg);
    r.field("rightLowerLeg", &IKSkeleton::rightLowerLeg);
    r.field("rightFoot", &IKSkeleton::rightFoot);
    for (const char* bone : {"leftUpperArm", "leftLowerArm", "leftHand", "rightUpperArm", "rightLowerArm",
                             "rightHand", "leftUpperLeg", "leftLowerLeg", "leftFoot", "rightUpperLeg",
                             "rightLowerLeg", "rightFoot"})
        r.required(bone, "a bone of the rig");
    // Reports only the case where all twelve bones are one and the same object; a single bone that
    // differs, or is unset, passes this rule.
    r.rule("", "an IK skeleton whose bones are different objects",
           [](const IKSkeleton& self, const SceneQuery&) -> std::optional<std::string> {
               const GameObject* first = self.leftUpperArm.get();
               if (!first) return std::nullopt;  // unset bones have their own faults
               for (const Limb& limb : self.limbs())
                   if (limb.upper != first || limb.lower != first || limb.end != first) return std::nullopt;
               return "every bone on " + first->path();
           });
}

void IKSkeleton::Awake() {
    capturePose();
}

// solve() uses the index into this array as both AvatarIKGoal and AvatarIKHint, so the order must
// match both enums: left leg, right leg, left arm, right arm.
std::array<IKSkeleton::Limb, 4> IKSkeleton::limbs() const {
    return {{{leftUpperLeg.get(), leftLowerLeg.get(), leftFoot.get()},
             {rightUpperLeg.get(), rightLowerLeg.get(), rightFoot.get()},
             {leftUpperArm.get(), leftLowerArm.get(), leftHand.get()},
             {rightUpperArm.get(), rightLowerArm.get(), rightHand.get()}}};
}

void IKSkeleton::capturePose() {
    // Starting empty means a repeated capture replaces the old pose instead of adding to it.
    rest_.clear();
    for (const Limb& limb : limbs()) {
        for (GameObject* bone : {limb.upper, limb.lower, limb.end})
            if (bone) rest_.push_back({bone, bone->transform.localRotation});
    }
}

void IKSkeleton::restorePose() {
    // Bones are held by reference and looked up again here, so one that no longer resolves is
    // skipped.
    for (const RestBone& bone : rest_)
        if (GameObject* object = bone.bone.get()) object->transform.localRotation = bone.rotation;
}

void IKSkeleton::solve(const Animator& animator) {
    const std::array<Limb, 4> chains = limbs();
    for (std::size_t i = 0; i < chains.size(); ++i) {
        const Limb& limb = chains[i];
        if (!limb.upper || !limb.lower || !limb.end) continue;
        const Animator::IKGoal& goal = animator.ikGoal(static_cast<AvatarIKGoal>(i));
        const Animator::IKHint& hint = animator.ikHint(static_cast<AvatarIKHint>(i));
        Transform& end = limb.end->transform;
        if (goal.positionWeight > 0.0f) {
            // The weight sets how far the end is asked to go from where it is now: from a height
            // of 0 to a goal at 2, weight 0.5 aims at 1.
            const glm::vec3 target = glm::mix(end.position(), goal.position, goal.positionWeight);
            const glm::vec3 joint = limb.lower->transform.position();
            // At hint weight 0 the pole is the joint's own position, which keeps the elbow or knee
            // bending the way it already does.
            const glm::vec3 pole = glm::mix(joint, hint.position, hint.weight);
            TwoBoneIK::solve(limb.upper->transform, limb.lower->transform, end, target, pole);
        }
        // Done after the position, since turning the upper bones also turns an end that hangs
        // below them.
        if (goal.rotationWeight > 0.0f)
            end.setRotation(glm::slerp(end.rotation(), goal.rotation, goal.rotationWeight));
    }
}

}  // namespace fw
