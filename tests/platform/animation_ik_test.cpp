/*
 * Checks how an Animator bends an arm towards a target and how it moves an object by root motion.
 * In the arm tests ReachForTarget sets the goals during the animator's IK pass, IKSkeleton tells
 * which objects are the bones, and the test reads their world positions after a step. A change to
 * the target, hint or weight therefore shows only once the world has been stepped again. Root
 * motion has a test with a scene of its own.
 */
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "platform/animation/animator.h"
#include "platform/animation/ik_skeleton.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/world/world.h"

using namespace fw;

namespace animation_ik_test {

// Sets the right hand's goal (and, when given, the elbow hint) in every pass it hears.
class ReachForTarget : public Component {
public:
    glm::vec3 target{0.0f};
    float weight = 1.0f;
    std::optional<glm::vec3> elbowHint;
    // One entry for each pass, in order, so it shows both which layers called and how often.
    std::vector<int> layersHeard;

    void OnAnimatorIK(int layer) override {
        layersHeard.push_back(layer);
        // Dereferenced unchecked, so this component must sit on an object that has an Animator.
        Animator& animator = *getComponent<Animator>();
        animator.SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
        animator.SetIKPosition(AvatarIKGoal::RightHand, target);
        if (elbowHint) {
            animator.SetIKHintPositionWeight(AvatarIKHint::RightElbow, 1.0f);
            animator.SetIKHintPosition(AvatarIKHint::RightElbow, *elbowHint);
        }
    }
};

constexpr glm::vec3 kShoulder{0.0f, 1.5f, 0.0f};
// With the forearm this gives a reach of 0.3 + 0.25 = 0.55; the nearest point the hand can get to
// is 0.3 - 0.25 = 0.05 from the shoulder.
constexpr float kUpperArm = 0.3f;
constexpr float kForearm = 0.25f;

// A character whose right arm hangs down from the shoulder, slightly bent forward at the elbow.
class ArmIK : public ::testing::Test {
protected:
    void SetUp() override {
        AnimatorController::Layer base;
        base.states = {{"Idle", 1.0f}};
        base.defaultState = "Idle";
        AnimatorController::Layer arms;
        arms.name = "Arms";
        arms.ikPass = true;
        // The layers are copied in here, so a test that changes one later must do so through
        // controller.layers.
        controller.layers = {base, arms};
        world.construct([&] {
            GameObject& body = world.createObject("Character");
            shoulder = &world.createObject("Shoulder", &body);
            shoulder->transform.localPosition = kShoulder;
            elbow = &world.createObject("Elbow", shoulder);
            elbow->transform.localPosition = {0.0f, -kUpperArm, 0.0f};
            hand = &world.createObject("Hand", elbow);
            // 0.96 and 0.28 are the sides of a right triangle with hypotenuse 1, so the forearm is
            // exactly kForearm long while the elbow starts slightly bent.
            hand->transform.localPosition = {0.0f, -kForearm * 0.96f, kForearm * 0.28f};
            animator = &body.addComponent<Animator>();
            animator->controller = &controller;
            IKSkeleton& skeleton = body.addComponent<IKSkeleton>();
            skeleton.rightUpperArm = shoulder;
            skeleton.rightLowerArm = elbow;
            skeleton.rightHand = hand;
            reach = &body.addComponent<ReachForTarget>();
        });
    }

    glm::vec3 handAt() const { return hand->transform.position(); }

    // Declared before the world so that it is destroyed after it, because the animator keeps a
    // pointer to it.
    AnimatorController controller;
    World world;
    GameObject* shoulder = nullptr;
    GameObject* elbow = nullptr;
    GameObject* hand = nullptr;
    Animator* animator = nullptr;
    ReachForTarget* reach = nullptr;
};

TEST_F(ArmIK, HandReachesAReachableTargetWithinAMillimetre) {
    // The targets lie about 0.41, 0.48 and 0.40 from the shoulder, all within the arm's reach of
    // 0.55.
    for (const glm::vec3 target :
         {glm::vec3(0.3f, 1.3f, 0.2f), glm::vec3(-0.1f, 1.1f, 0.25f), glm::vec3(0.0f, 1.5f, 0.4f)}) {
        reach->target = target;
        world.step(0.02f);
        EXPECT_LT(glm::distance(handAt(), target), 0.001f) << target.x << " " << target.y << " " << target.z;
        EXPECT_NEAR(glm::distance(elbow->transform.position(), shoulder->transform.position()), kUpperArm,
                    1e-4f)
            << "bones keep their lengths";
    }
    // Three steps give one pass each, all from layer 1; the base layer, 0, leaves ikPass unset.
    EXPECT_EQ(reach->layersHeard, (std::vector<int>{1, 1, 1})) << "only the layer that enables IK";
}

TEST_F(ArmIK, UnreachableTargetStopsTheHandAtFullStretchPointingAtIt) {
    // Two units from the shoulder along +X, far beyond the reach of 0.55, so the hand should end
    // at x = 0.55.
    reach->target = {2.0f, 1.5f, 0.0f};
    world.step(0.02f);
    EXPECT_NEAR(glm::distance(handAt(), kShoulder), kUpperArm + kForearm, 0.001f);
    EXPECT_LT(glm::distance(handAt(), kShoulder + glm::vec3(kUpperArm + kForearm, 0.0f, 0.0f)), 0.001f);
}

TEST_F(ArmIK, ElbowHintChoosesTheBendPlaneAndZeroWeightReturnsToRest) {
    // Read before the first step, while the bones still stand as SetUp placed them.
    const glm::vec3 restHand = handAt();
    reach->target = {0.0f, 1.1f, 0.0f};  // straight below the shoulder: any bend plane would do
    reach->elbowHint = glm::vec3(0.0f, 1.5f, -1.0f);
    world.step(0.02f);
    EXPECT_LT(glm::distance(handAt(), reach->target), 0.001f);
    EXPECT_LT(elbow->transform.position().z, 0.0f) << "the elbow bends back, towards the hint";
    reach->elbowHint = glm::vec3(0.0f, 1.5f, 2.0f);
    world.step(0.02f);
    EXPECT_GT(elbow->transform.position().z, 0.0f) << "and forward when the hint is in front";

    // The hint stays set at full weight, so this also shows that a hint alone does not move the
    // hand, and that the earlier bends leave nothing behind.
    reach->weight = 0.0f;
    world.step(0.02f);
    EXPECT_LT(glm::distance(handAt(), restHand), 1e-5f) << "no weight: the authored pose";
}

TEST_F(ArmIK, NoPassWithoutALayerThatEnablesIt) {
    controller.layers[1].ikPass = false;
    const glm::vec3 restHand = handAt();
    reach->target = {0.3f, 1.3f, 0.2f};
    world.run(0.1f, 50.0f);
    EXPECT_TRUE(reach->layersHeard.empty());
    EXPECT_EQ(animator->ikPasses(), 0);
    // Compared exactly, since without a pass nothing may touch the bones, not even by a rounding
    // error.
    EXPECT_EQ(handAt(), restHand);
}

TEST(AnimatorRootMotion, MovesTheObjectAlongItsHeadingOnlyWhileOn) {
    AnimatorController controller;
    AnimatorController::Layer base;
    AnimatorController::State climb{"Climb", 1.0f};
    climb.rootMotion = {0.0f, 0.0f, 2.0f};
    base.states = {climb};
    base.defaultState = "Climb";
    controller.layers = {base};
    World world;
    Animator* animator = nullptr;
    GameObject* walker = nullptr;
    GameObject* mover = nullptr;
    world.construct([&] {
        walker = &world.createObject("Walker");
        // A quarter turn about Y points the object's own +Z, the direction of the root motion,
        // along world +X.
        walker->transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
        animator = &walker->addComponent<Animator>();
        animator->controller = &controller;
        // With a character controller the motion goes through it and stops at walls.
        mover = &world.createObject("Mover");
        // Two units from the wall's centre, which is just what 2 m/s would cover in the second
        // that the two runs last together.
        mover->transform.localPosition = {0.0f, 1.0f, 10.0f};
        mover->addComponent<CharacterController>();
        Animator& moved = mover->addComponent<Animator>();
        moved.controller = &controller;
        moved.applyRootMotion = true;
        GameObject& wall = world.createObject("Wall");
        wall.transform.localPosition = {0.0f, 1.0f, 12.0f};
        wall.addComponent<BoxCollider>().size = {4.0f, 4.0f, 0.2f};
    });
    world.run(0.5f, 50.0f);
    EXPECT_EQ(walker->transform.position(), glm::vec3(0.0f)) << "root motion off";
    animator->applyRootMotion = true;
    world.run(0.5f, 50.0f);
    // Only the second half second counts: 2 m/s for 0.5 s is 1 m.
    EXPECT_NEAR(walker->transform.position().x, 1.0f, 1e-3f) << "2 m/s along its heading (+X)";
    EXPECT_NEAR(walker->transform.position().z, 0.0f, 1e-3f);
    // The wall is 0.2 thick, so its near face is at 11.9; the mover must stay 0.5 short of that,
    // at 11.4, with 0.01 allowed. The lower bound shows that it did walk up to the wall.
    EXPECT_LT(mover->transform.position().z, 12.0f - 0.1f - 0.5f + 0.01f);
    EXPECT_GT(mover->transform.position().z, 11.0f);
}

}  // namespace animation_ik_test
