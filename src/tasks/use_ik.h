#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {
class Animator;
}

// Bends the character's arms or legs towards authored targets during the animator's
// inverse-kinematics pass: hand mode (with the elbows too when isArmIK), foot mode, or hand-and-foot
// mode, the first that is on in that order; with none on, every hand and foot goal is let go.
class UseIK : public fw::Behaviour<UseIK, "UseIK"> {
public:
    bool isHandIK = false;
    bool isArmIK = false;
    bool isFootIK = false;
    bool isHandNFootIK = false;
    fw::Ref<fw::GameObject> m_LeftHPosition, m_RightHPosition;
    fw::Ref<fw::GameObject> m_LeftArmPosition, m_RightArmPosition;
    fw::Ref<fw::GameObject> m_LeftFPosition, m_RightFPosition;

    void StartHandIK() { isHandIK = true; }
    void StopHandIK() { isHandIK = false; }
    void StartFootIK() { isFootIK = true; }
    void StopFootIK() { isFootIK = false; }
    void StartHandNFootIK() { isHandNFootIK = true; }
    void StopHandNFootIK() { isHandNFootIK = false; }

    void Start() override;
    void OnAnimatorIK(int layer) override;
    static void describe(fw::Registry<UseIK>& r);

private:
    void driveHands(fw::Animator& animator) const;
    void driveFeet(fw::Animator& animator) const;
    void driveElbows(fw::Animator& animator) const;
    static void releaseAll(fw::Animator& animator);

    fw::Ref<fw::Animator> animator_;
};
