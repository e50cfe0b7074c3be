/*
 * Puts characters on a flat floor, steps the world in short frames and reads the movement
 * component's public state: where it is sent (destin), the route index and the reached, waiting
 * and patrolling flags. Two ways of moving are covered, a patrol round patrolPoints and a walk to
 * an object given to setDestination, which is followed only when a stopping distance comes with
 * it. Threshold tests hold the agent at speed 0 so the distance cannot change; the others give it
 * enough seconds to arrive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "character_scene.h"
#include "platform/app/gizmos.h"

using namespace characters_test;

namespace {

// Leaves out height, so a pivot slightly above or below the floor does not count: (0, 0, 0) and
// (3, 5, 4) are 5 apart.
float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST(HumanAIMovement, PatrolGoesRoundTheRouteInOrderWithoutEnd) {
    fw::World world;
    floorBox(world);
    HumanAIMovement& guard = walker(world, {-8, 0, -8});
    guard.patrolPoints = {{-8, 0, -8}, {8, 0, -8}, {8, 0, 8}, {-8, 0, 8}};
    guard.isPetrolling = true;
    guard.agent()->speed = 6.0f;
    std::vector<glm::vec3> targets;
    for (float t = 0; t < 40.0f; t += kFrame) {
        world.step(kFrame);
        // Records a target only when it changes, so the list is the order of the points and not
        // one entry per frame.
        if (targets.empty() || targets.back() != guard.destin) targets.push_back(guard.destin);
    }
    // Nine targets are the first point plus two full rounds of four. A side of 16 takes about 2.7
    // s at speed 6, so 40 s leaves ample room.
    ASSERT_GE(targets.size(), 9u) << "twice round the route at least";
    for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(targets[i], guard.patrolPoints[i % 4]) << i;
    EXPECT_TRUE(guard.Petrolling());
}

// The agent stands still (speed 0) at a known distance from its point, so the path length is exact.
struct Threshold {
    float distance;
    bool crosses;
};

TEST(HumanAIMovement, NextRoutePointAtTwoAndAHalfIncludingEquality) {
    for (const Threshold c : {Threshold{2.5f, true}, Threshold{2.6f, false}}) {
        fw::World world;
        floorBox(world);
        HumanAIMovement& guard = walker(world, {-1.25f, 0, 0});
        // The second point is about 8 away, far beyond the limit, so once the guard is sent there
        // the target stays put and can be checked after several frames.
        guard.patrolPoints = {{-1.25f + c.distance, 0, 0}, {5, 0, 5}};
        guard.isPetrolling = true;
        guard.agent()->speed = 0.0f;
        world.run(0.3f, 50.0f);
        EXPECT_EQ(guard.destin == guard.patrolPoints[1], c.crosses) << c.distance;
    }
}

TEST(HumanAIMovement, ArrivalAtTwoTenthsIncludingEquality) {
    for (const Threshold c : {Threshold{0.2f, true}, Threshold{0.3f, false}}) {
        fw::World world;
        floorBox(world);
        HumanAIMovement& person = walker(world, {-1.0f, 0, 0});
        fw::GameObject& spot = world.createObject("Spot");
        spot.transform.localPosition = {-1.0f + c.distance, 0, 0};
        person.agent()->speed = 0.0f;
        world.step(kFrame);
        person.setDestination(&spot);
        // The call itself does not decide arrival, even for a spot already within 0.2; the frames
        // that follow do.
        EXPECT_FALSE(person.reached);
        world.run(0.3f, 50.0f);
        EXPECT_EQ(person.reached, c.crosses) << c.distance;
    }
}

// The index is that of the point to be sent to next, so it is 1 as soon as the only point has
// become the target. With no second point the target stays the same, and the patrol flag stays on.
TEST(HumanAIMovement, OnePointRouteWalksThereAndStaysSentToIt) {
    fw::World world;
    floorBox(world);
    HumanAIMovement& guard = walker(world, {-6, 0, 0});
    guard.patrolPoints = {{6, 0, 0}};
    guard.isPetrolling = true;
    world.run(8.0f, 50.0f);
    EXPECT_LT(flatDistance(guard.transform().position(), {6, 0, 0}), 0.1f);
    EXPECT_EQ(guard.index, 1);
    EXPECT_EQ(guard.destin, glm::vec3(6, 0, 0));
    EXPECT_TRUE(guard.isPetrolling);
}

TEST(HumanAIMovement, PatrolSetUpStartsAgainFromTheFirstPointAndAnEmptyRouteDoesNothing) {
    fw::World world;
    floorBox(world);
    HumanAIMovement& guard = walker(world, {0, 0, 0});
    world.step(kFrame);
    guard.PetrollingSetUp();
    EXPECT_FALSE(guard.isPetrolling) << "no route, no patrol";
    guard.patrolPoints = {{3, 0, 0}, {-3, 0, 0}};
    // Stands past the end of the two-point route, so only a real restart can give the first point
    // as target and leave the index at 1.
    guard.index = 2;
    guard.PetrollingSetUp();
    EXPECT_EQ(guard.destin, glm::vec3(3, 0, 0));
    EXPECT_EQ(guard.index, 1);
    // No frame is stepped after the set-up, so the turn must happen within the call. From the
    // origin the point lies along +x, hence a forward x near 1.
    EXPECT_GT(guard.transform().forward().x, 0.99f) << "turned to look at the point";
}

TEST(HumanAIMovement, FollowedTargetIsChasedUntilDeactivated) {
    fw::World world;
    floorBox(world);
    HumanAIMovement& chaser = walker(world, {-10, 0, 0});
    fw::GameObject& target = world.createObject("Target");
    target.transform.localPosition = {0, 0, 0};
    world.step(kFrame);
    // The stopping distance is what makes the target followed as it moves.
    chaser.setDestination(&target, 0.1f);
    EXPECT_FALSE(chaser.isWaiting) << "it was idle, so it goes at once";
    for (float t = 0; t < 4.0f; t += kFrame) {
        // Moves the target one unit a second along z before each step, to almost 4. The chaser
        // starts 10 away and must not have arrived by then; it gets four more seconds with the
        // target standing still.
        target.transform.localPosition.z = t;  // walks off
        world.step(kFrame);
    }
    EXPECT_FALSE(chaser.reached);
    world.run(4.0f, 50.0f);
    EXPECT_LT(flatDistance(chaser.transform().position(), target.transform.position()), 0.2f)
        << "it went after the target where it stopped, at (0, 0, 4)";
    EXPECT_TRUE(chaser.reached);

    chaser.DeactivateAI();
    EXPECT_FALSE(chaser.agent()->enabled());
    EXPECT_FALSE(chaser.destination);
    // Moved far off so that any chase still going on would show as a change of place.
    target.transform.localPosition = {10, 0, 10};
    const glm::vec3 heldAt = chaser.transform().position();
    // Switches the agent back on, but the destination was cleared and the stopped flag remains, so
    // the character must stay where it is.
    chaser.ActivateAI();
    world.run(2.0f, 50.0f);
    EXPECT_TRUE(chaser.agent()->enabled());
    EXPECT_TRUE(chaser.agent()->isStopped()) << "activating keeps the stopped flag";
    EXPECT_LT(flatDistance(chaser.transform().position(), heldAt), 0.05f);
}

TEST(HumanAIMovement, DestinationWithoutStoppingDistanceIsNotFollowedButAnEarlierTargetStillIs) {
    fw::World world;
    floorBox(world);
    HumanAIMovement& person = walker(world, {-10, 0, 0});
    fw::GameObject& spot = world.createObject("Spot");
    spot.transform.localPosition = {-4, 0, 0};
    world.step(kFrame);
    person.setDestination(&spot);
    // Moved after the call: the character must still walk to (-4, 0, 0), which shows that the
    // place was taken once, when the call was made.
    spot.transform.localPosition = {-4, 0, 10};
    world.run(6.0f, 50.0f);
    EXPECT_LT(flatDistance(person.transform().position(), {-4, 0, 0}), 0.2f) << "where the spot was";

    fw::GameObject& followed = world.createObject("Followed");
    followed.transform.localPosition = {4, 0, 0};
    person.setDestination(&followed, 0.5f);
    // The spot is now at (-4, 0, 10), well away from the followed object, so ending near (4, 0, 0)
    // can only come from the earlier target. The margin of 1 leaves room for the stopping distance
    // of 0.5.
    person.setDestination(&spot);
    world.run(8.0f, 50.0f);
    EXPECT_LT(flatDistance(person.transform().position(), {4, 0, 0}), 1.0f)
        << "the followed target overrides the plain destination every frame";
}

TEST(HumanAIMovement, CharacterOutOfIdleWaitsUntilItsAnimatorIsBackInIdle) {
    fw::World world;
    floorBox(world);
    HumanAIMovement& person = walker(world, {-6, 0, 0});
    fw::GameObject& target = world.createObject("Target");
    target.transform.localPosition = {6, 0, 0};
    world.step(kFrame);
    // Takes the character out of Idle before it is sent, so setDestination has to wait. ActivateAI
    // is not called afterwards: the return to Idle alone must get the agent moving.
    person.DeactivateAI();
    person.animator()->Play("Walk");
    person.setDestination(&target, 0.5f);
    EXPECT_TRUE(person.isWaiting);
    const glm::vec3 heldAt = person.transform().position();
    world.run(1.0f, 50.0f);
    EXPECT_LT(flatDistance(person.transform().position(), heldAt), 0.05f);
    EXPECT_TRUE(person.isWaiting);
    person.animator()->Play("Idle");
    world.run(6.0f, 50.0f);
    EXPECT_FALSE(person.isWaiting);
    EXPECT_FALSE(person.agent()->isStopped());
    EXPECT_LT(flatDistance(person.transform().position(), {6, 0, 0}), 1.0f);
}

// Go by the numbers, not the flag's name: under RUN, running false gives speed and acceleration 8
// with "Run" on, and running true gives 2.5 with "Run" off. The step leaves the flag itself
// unchanged.
TEST(HumanAIMovement, RunAppliesRunningOrWalkingSettingsByTheRunningFlag) {
    struct Case {
        bool running;
        float speed;
        bool runFlag;
    };
    for (const Case c : {Case{false, 8.0f, true}, Case{true, 2.5f, false}}) {
        fw::World world;
        floorBox(world);
        HumanAIMovement& person = walker(world, {0, 0, 0});
        person.running = c.running;
        person.motion = HumanAIMovement::Motion::RUN;
        world.step(kFrame);
        EXPECT_EQ(person.agent()->speed, c.speed);
        EXPECT_EQ(person.agent()->acceleration, c.speed);
        EXPECT_EQ(person.animator()->GetBool("Run"), c.runFlag);
        EXPECT_EQ(person.running, c.running);
    }
    // Here motion is left at its default, and the agent's odd speed of 1.7 must survive a step.
    fw::World world;
    HumanAIMovement& walkerOnly = walker(world, {0, 0, 0});
    walkerOnly.agent()->speed = 1.7f;
    world.step(kFrame);
    EXPECT_EQ(walkerOnly.agent()->speed, 1.7f) << "WALK keeps the agent's own speed";
}

TEST(HumanAIMovement, VerticalIsTheSizeOfTheVelocitysZOrOfItsXWhenZIsZero) {
    fw::World world;
    floorBox(world);
    HumanAIMovement& alongZ = walker(world, {-5, 0, 8}, "AlongZ");
    HumanAIMovement& alongX = walker(world, {8, 0, -5}, "AlongX");
    world.step(kFrame);
    // Sends the agents directly, not through the component, so only the agent's velocity feeds
    // "Vertical". Both walk towards the negative side, which shows that the sign is dropped.
    alongZ.agent()->SetDestination({-5, 0, -8});
    alongX.agent()->SetDestination({-8, 0, -5});
    world.run(1.0f, 50.0f);
    world.step(kFrame);
    const glm::vec3 vz = alongZ.agent()->velocity();
    ASSERT_LT(vz.z, -1.0f);
    EXPECT_FLOAT_EQ(alongZ.animator()->GetFloat("Vertical"), -vz.z);
    const glm::vec3 vx = alongX.agent()->velocity();
    // Must be exactly zero, since even a slight z would be used in place of x: a velocity of (-3,
    // 0, 0.01) would give 0.01 and not 3.
    ASSERT_EQ(vx.z, 0.0f) << "a straight walk along x";
    ASSERT_LT(vx.x, -1.0f);
    EXPECT_FLOAT_EQ(alongX.animator()->GetFloat("Vertical"), -vx.x);
    EXPECT_EQ(alongX.xspeed, -vx.x);
}

TEST(HumanAIMovement, StickToGroundDropsPointsOntoTheGroundBelowThem) {
    fw::World world;
    fw::GameObject& step = world.createObject("Step");
    // Centre 1 and height 2 put the top at 2, and the first point is expected 0.1 above it, at
    // 2.1. The second, at x = 30, lies outside the box, which reaches 2 each way, so it keeps its
    // height.
    step.transform.localPosition = {0, 1, 0};
    step.addComponent<fw::BoxCollider>().size = {4, 2, 4};
    HumanAIMovement& guard = walker(world, {0, 0, 0});
    guard.patrolPoints = {{0, 10, 0}, {30, 5, 0}};
    world.step(kFrame);
    guard.StickToGround();
    EXPECT_EQ(guard.patrolPoints[0], glm::vec3(0, 2.1f, 0));
    EXPECT_EQ(guard.patrolPoints[1], glm::vec3(30, 5, 0)) << "nothing below";
}

TEST(HumanAIMovement, RouteDrawingShowsUprightMarksAndTheClosedLoop) {
    fw::World world;
    HumanAIMovement& guard = walker(world, {0, 0, 0});
    guard.patrolPoints = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    guard.OnDrawGizmos();
    const auto& drawn = world.gizmos().drawings();
    // Three points give three upright marks and three joining lines, the last of which closes the
    // loop.
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[0].to, glm::vec3(0, 1, 0));
    EXPECT_EQ(drawn[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(drawn[5].from, glm::vec3(4, 0, 4));
    EXPECT_EQ(drawn[5].to, glm::vec3(0, 0, 0)) << "the last point joins the first";
    // Drawings add up until cleared. With a single point left nothing at all may be drawn, not
    // even its mark.
    world.gizmos().clear();
    guard.patrolPoints.resize(1);
    guard.OnDrawGizmos();
    EXPECT_TRUE(world.gizmos().drawings().empty());
}

}  // namespace
