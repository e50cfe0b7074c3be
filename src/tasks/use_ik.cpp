/*
 * Holds a character's limbs to target objects while a mode is on. The start and stop operations
 * only flip flags; the animator is touched solely from OnAnimatorIK, which picks one mode per pass
 * and reads the targets' current transforms, so moving targets are followed. Start must have found
 * the Animator first, otherwise the pass does nothing.
 */
#include "tasks/use_ik.h"

#include "platform/animation/animator.h"

namespace {

// A goal whose target is missing is left as it was.
void drive(fw::Animator& animator, fw::AvatarIKGoal goal, const fw::Ref<fw::GameObject>& target) {
    const fw::GameObject* point = target.get();
    if (!point) return;
    // Weight 1 lets the goal fully override the animated pose; at weight 0 the position and
    // rotation set below would have no effect.
    animator.SetIKPositionWeight(goal, 1.0f);
    animator.SetIKRotationWeight(goal, 1.0f);
    animator.SetIKPosition(goal, point->transform.position());
    animator.SetIKRotation(goal, point->transform.rotation());
}

// A hint only steers which way the elbow bends and takes no rotation, so it matters only together
// with a driven hand goal.
void hint(fw::Animator& animator, fw::AvatarIKHint elbow, const fw::Ref<fw::GameObject>& target) {
    const fw::GameObject* point = target.get();
    if (!point) return;
    animator.SetIKHintPositionWeight(elbow, 1.0f);
    animator.SetIKHintPosition(elbow, point->transform.position());
}

}  // namespace

void UseIK::describe(fw::Registry<UseIK>& r) {
    r.purpose(
        "Bends the character's arms or legs towards authored targets during the animator's "
        "inverse-kinematics pass: hand mode (with the elbows too when isArmIK), foot mode, or hand-and-foot "
        "mode, the first that is on in that order; with none on, every hand and foot goal is let go.");
    // Of the four flags only isArmIK is registered as a field; the modes are switched through the
    // operations below.
    r.field("isArmIK", &UseIK::isArmIK);
    r.field("m_LeftHPosition", &UseIK::m_LeftHPosition);
    r.field("m_RightHPosition", &UseIK::m_RightHPosition);
    r.field("m_LeftArmPosition", &UseIK::m_LeftArmPosition);
    r.field("m_RightArmPosition", &UseIK::m_RightArmPosition);
    r.field("m_LeftFPosition", &UseIK::m_LeftFPosition);
    r.field("m_RightFPosition", &UseIK::m_RightFPosition);
    r.operation("StartHandIK", &UseIK::StartHandIK);
    r.operation("StopHandIK", &UseIK::StopHandIK);
    r.operation("StartFootIK", &UseIK::StartFootIK);
    r.operation("StopFootIK", &UseIK::StopFootIK);
    r.operation("StartHandNFootIK", &UseIK::StartHandNFootIK);
    r.operation("StopHandNFootIK", &UseIK::StopHandNFootIK);
}

void UseIK::Start() {
    animator_ = getComponent<fw::Animator>();
}

void UseIK::OnAnimatorIK(int) {
    fw::Animator* animator = animator_.get();
    if (!animator) return;
    // Modes are not combined: with hand mode and foot mode both on, only the hands are driven, and
    // the feet get their turn once StopHandIK is called. Driving both at once takes isHandNFootIK
    // with the other two modes off.
    if (isHandIK) {
        driveHands(*animator);
        if (isArmIK) driveElbows(*animator);
    } else if (isFootIK) {
        driveFeet(*animator);
    } else if (isHandNFootIK) {
        driveHands(*animator);
        driveFeet(*animator);
    } else {
        releaseAll(*animator);
    }
}

void UseIK::driveHands(fw::Animator& animator) const {
    drive(animator, fw::AvatarIKGoal::LeftHand, m_LeftHPosition);
    drive(animator, fw::AvatarIKGoal::RightHand, m_RightHPosition);
}

void UseIK::driveFeet(fw::Animator& animator) const {
    drive(animator, fw::AvatarIKGoal::LeftFoot, m_LeftFPosition);
    drive(animator, fw::AvatarIKGoal::RightFoot, m_RightFPosition);
}

void UseIK::driveElbows(fw::Animator& animator) const {
    hint(animator, fw::AvatarIKHint::LeftElbow, m_LeftArmPosition);
    hint(animator, fw::AvatarIKHint::RightElbow, m_RightArmPosition);
}

// Zero weight hands the limb back to the animation, so the goal positions need no reset.
void UseIK::releaseAll(fw::Animator& animator) {
    for (const fw::AvatarIKGoal goal : {fw::AvatarIKGoal::LeftHand, fw::AvatarIKGoal::RightHand,
                                        fw::AvatarIKGoal::LeftFoot, fw::AvatarIKGoal::RightFoot}) {
        animator.SetIKPositionWeight(goal, 0.0f);
        animator.SetIKRotationWeight(goal, 0.0f);
    }
}
