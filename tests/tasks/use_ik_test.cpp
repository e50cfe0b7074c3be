#include <gtest/gtest.h>

#include "story_stage.h"

using namespace tasks_test;
using Goal = fw::AvatarIKGoal;

namespace {

// Which goals a pass drives, by mode, in their order of precedence.
TEST(UseIK, FirstModeOnWinsAndNoModeLetsEveryGoalGo) {
    fw::World world;
    StoryStage stage(world);
    UseIK& ik = *stage.ik;
    fw::GameObject* targets[6];
    for (int i = 0; i < 6; ++i) {
        targets[i] = &world.createObject("Target" + std::to_string(i));
        targets[i]->transform.localPosition = {static_cast<float>(i), 1.0f, 0.5f};
    }
    ik.m_LeftHPosition = targets[0];
    ik.m_RightHPosition = targets[1];
    ik.m_LeftFPosition = targets[2];
    ik.m_RightFPosition = targets[3];
    ik.m_LeftArmPosition = targets[4];
    ik.m_RightArmPosition = targets[5];
    fw::Animator& animator = *stage.animator;
    const auto weight = [&](Goal goal) { return animator.ikGoal(goal).positionWeight; };
    const auto elbowWeight = [&] { return animator.ikHint(fw::AvatarIKHint::LeftElbow).weight; };

    struct Case {
        bool hand, arm, foot, handNFoot;
        float hands, feet, elbows;
    };
    // Weights carry over from the case before: a mode that does not drive a goal leaves it as it was.
    const Case cases[] = {
        {true, false, true, true, 1, 0, 0},   // hand mode wins, no elbows without isArmIK
        {true, true, false, false, 1, 0, 1},  // with the elbows
        {false, false, true, true, 1, 1, 1},  // foot mode: hands kept, not reset
        {false, false, false, true, 1, 1, 1},
        {false, false, false, false, 0, 0, 1},  // no mode: hand and foot weights to 0, hints kept
    };
    for (const Case& c : cases) {
        ik.isHandIK = c.hand;
        ik.isArmIK = c.arm;
        ik.isFootIK = c.foot;
        ik.isHandNFootIK = c.handNFoot;
        stage.run(0.04f);
        const std::string label = std::to_string(&c - cases);
        EXPECT_EQ(weight(Goal::LeftHand), c.hands) << label;
        EXPECT_EQ(weight(Goal::RightHand), c.hands) << label;
        EXPECT_EQ(weight(Goal::LeftFoot), c.feet) << label;
        EXPECT_EQ(weight(Goal::RightFoot), c.feet) << label;
        EXPECT_EQ(elbowWeight(), c.elbows) << label;
    }
    EXPECT_EQ(animator.ikGoal(Goal::RightFoot).position, targets[3]->transform.position());
    EXPECT_EQ(animator.ikGoal(Goal::RightHand).rotation, targets[1]->transform.rotation());
}

}  // namespace
