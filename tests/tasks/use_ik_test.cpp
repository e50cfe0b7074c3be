#include <gtest/gtest.h>

#include "story_stage.h"
#include "tasks/ik_points.h"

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

// An item held in both hands hands its grip points to the player's hands when it starts, and only then:
// the hands then hold the item where the grips are.
TEST(IKPoints, OnStartTheGripsBecomeThePlayersHandTargetsAndTheLastToStartWins) {
    fw::World world;
    StoryStage stage(world);
    const auto companion = [&](const std::string& name, bool setOnStart) -> IKPoints& {
        fw::GameObject& item = world.createObject(name);
        item.SetActive(false);
        IKPoints& points = item.addComponent<IKPoints>();
        points.setOnStart = setOnStart;
        points.Player = stage.walker;
        points.LeftHand = &world.createObject(name + "Left", &item);
        points.RightHand = &world.createObject(name + "Right", &item);
        return points;
    };
    IKPoints& parcel = companion("Parcel", true);
    IKPoints& idle = companion("Idle", false);
    IKPoints& crate = companion("Crate", true);
    stage.run(0.04f);
    EXPECT_FALSE(stage.ik->m_LeftHPosition) << "nothing before a companion starts";

    parcel.gameObject().SetActive(true);
    stage.run(0.04f);
    EXPECT_EQ(stage.ik->m_LeftHPosition.get(), parcel.LeftHand.get());
    EXPECT_EQ(stage.ik->m_RightHPosition.get(), parcel.RightHand.get());

    idle.gameObject().SetActive(true);
    stage.run(0.04f);
    EXPECT_EQ(stage.ik->m_LeftHPosition.get(), parcel.LeftHand.get()) << "setOnStart off hands nothing over";

    crate.gameObject().SetActive(true);
    stage.run(0.04f);
    EXPECT_EQ(stage.ik->m_LeftHPosition.get(), crate.LeftHand.get());
    EXPECT_EQ(stage.ik->m_RightHPosition.get(), crate.RightHand.get());

    crate.RightHand->transform.localPosition = {0.3f, 1.1f, 0.4f};
    stage.ik->isHandIK = true;
    stage.run(0.04f);
    EXPECT_EQ(stage.animator->ikGoal(Goal::RightHand).position, crate.RightHand->transform.position());
}

}  // namespace
