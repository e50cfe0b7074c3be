/*
 * Checks how the player's and the opponent's beasts follow a course, by stepping small worlds a
 * known number of times and comparing positions, speeds, stamina and targets with worked-out
 * values. The player's follower moves in physics steps and loses 0.01 speed per straight step,
 * while the opponent's moves by frame time at constant speed. Turn tests hand the trigger entries
 * over directly, so the step on which a curve starts or ends is exact. The fixtures' constructors
 * have already taken one step: it leaves the player at the origin, but moves the opponent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "swimmers.h"

namespace race_test {
namespace {

// The tolerance applies to each axis by itself, not to the distance between the points.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Quadratic Bezier curve: t = 0 gives a, t = 1 gives c, and b only pulls the curve towards itself.
// t is not clamped, because the turn test also compares points beyond the end.
glm::vec3 bezier(float t, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return (1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c;
}

// ---- Player follower ----

TEST(PlayerMovement, StartsTheSwimAnimationAndSteersStraightAtTheTarget) {
    PlayerSwimmer swimmer({.course = {{0, 0, 50}, {0, 0, 100}}});
    EXPECT_FALSE(swimmer.anim->GetBool("move"));
    swimmer.steps(1);
    EXPECT_TRUE(swimmer.anim->GetBool("move"));
    EXPECT_TRUE(swimmer.movement->isMovingOnPoint);
    // 10 * 0.02 = 0.2 units. A speed lower by one decay of 0.01 would change this by 0.0002, which
    // is inside the tolerance.
    expectNear(swimmer.position(), {0, 0, 10.0f * kPhysicsFrame});
    // This is the index of the last waypoint, so a course of two gives 1.
    EXPECT_EQ(swimmer.movement->lastwaypoint, 1);
}

// Along a straight stretch the heading stays the same from step to step; a beast turned aside meanwhile
// (by a script, or under a turned parent) still faces its waypoint and swims at it.
TEST(PlayerMovement, ABeastTurnedAsideOnAStraightStretchFacesItsWaypointAgain) {
    for (const bool parented : {false, true}) {
        SCOPED_TRACE(parented ? "under a turned parent" : "at the root");
        PlayerSwimmer swimmer({.course = {{0, 0, 50}, {0, 0, 100}}});
        swimmer.steps(2);
        // A quarter turn about Y points +Z along +X, so a heading kept from the previous step
        // without checking the actual rotation would fail the forward check below.
        const glm::quat aside = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
        if (parented) {
            fw::GameObject& raft = swimmer.world.createObject("Raft");
            raft.transform.localRotation = aside;
            swimmer.beast->setParent(&raft, true);
        } else {
            swimmer.beast->transform.localRotation = aside;
        }
        const glm::vec3 before = swimmer.position();
        swimmer.steps(1);
        expectNear(swimmer.beast->transform.forward(), {0, 0, 1}, 1e-5f);
        expectNear(swimmer.position() - before, {0, 0, swimmer.movement->speed * kPhysicsFrame});
    }
}

// The taps may start after the beast first moved (enabled later), or be gone before it moves.
TEST(PlayerMovement, TheSwimAnimationStartsWhicheverOfFollowerAndTapsComesFirst) {
    fw::World world;
    fw::Animator* anim = nullptr;
    TapPlayerController* tapper = nullptr;
    // Built by hand because PlayerSwimmer takes its first step with the taps enabled. Here they
    // are switched off before any step runs.
    world.construct([&] {
        fw::GameObject& beast = world.createObject("Beast");
        beast.addComponent<fw::CharacterController>();
        anim = &beast.addComponent<fw::Animator>();
        auto& movement = beast.addComponent<PlayerWayPointManager>();
        movement.waypoint = makeCourse(world, "Course", {{0, 0, 50}});
        movement.followOnStart = true;
        tapper = &beast.addComponent<TapPlayerController>();
        tapper->anim = anim;
        tapper->setEnabled(false);
    });
    // With the taps enabled, two steps are enough to start the animation, as the first test shows,
    // so its absence here comes from the disabled component.
    world.step(kPhysicsFrame);
    world.step(kPhysicsFrame);
    EXPECT_FALSE(anim->GetBool("move"));
    tapper->setEnabled(true);
    world.step(kPhysicsFrame);
    EXPECT_TRUE(anim->GetBool("move"));

    // followOnStart is off so that the taps can be destroyed before the beast first moves. It then
    // swims without the animation, and the follower must cope with the missing component.
    PlayerSwimmer gone({.course = {{0, 0, 50}}, .followOnStart = false});
    gone.world.destroy(*gone.tapper);
    gone.steps(1);
    gone.movement->startMovingOnWayPoint();
    gone.steps(1);
    EXPECT_FALSE(gone.anim->GetBool("move"));
    EXPECT_TRUE(gone.movement->isMovingOnPoint);
}

TEST(PlayerMovement, TurnsFollowTheQuadraticCurveAtSpeedOver2000PerStep) {
    const glm::vec3 a{0, 0, 10}, b{0, 0, 40}, c{30, 0, 40};
    // The authored 12 is above the starting minimum of 10, so it is kept. The straight step below
    // brings it to 11.99.
    PlayerSwimmer swimmer({.course = {{0, 0, 10}, {0, 0, 30}, {30, 0, 40}, {60, 0, 40}}, .speed = 12.0f});
    const QuietTurn turn = quietTurn(swimmer.world, a, b, c);
    fw::GameObject& startPoint = *turn.start->getComponent<TurnPoints>()->p1;
    swimmer.steps(1);
    const float speed = swimmer.movement->speed;  // one straight step took 0.01 off

    enter(*swimmer.movement, *turn.start);
    EXPECT_TRUE(swimmer.movement->turning);
    EXPECT_TRUE(swimmer.movement->turn);
    EXPECT_EQ(swimmer.movement->waypointNum, 1);  // moved on by one
    EXPECT_FLOAT_EQ(swimmer.movement->timeFactor, 0.005f);
    EXPECT_EQ(startPoint.tag, "TurnEnd");  // read in the order p1, p2, p3

    // Each step adds speed / 2000 to t, here 11.99 / 2000 = 0.005995, so 50 steps reach about 0.3.
    // The curve begins at a, not where the beast is: it jumps from about z = 0.24 to about z =
    // 10.36 on the first of them.
    for (int step = 1; step <= 50; ++step) {
        swimmer.steps(1);
        expectNear(swimmer.position(), bezier(step * speed / 2000.0f, a, b, c));
    }
    EXPECT_EQ(swimmer.movement->speed, speed);  // no decay on a turn
    EXPECT_NEAR(swimmer.movement->t, 50 * speed / 2000.0f, 1e-4f);

    // Past t = 1 without a "TurnEnd" the curve's continuation is followed.
    swimmer.steps(150);
    EXPECT_GT(swimmer.movement->t, 1.0f);
    expectNear(swimmer.position(), bezier(swimmer.movement->t, a, b, c), 1e-2f);

    enter(*swimmer.movement, *turn.end);
    EXPECT_FALSE(swimmer.movement->turn);
    EXPECT_FALSE(swimmer.movement->turning);
    EXPECT_EQ(swimmer.movement->t, 0.0f);
    // Back on a straight stretch, the decay resumes from the speed the beast had when it entered
    // the turn.
    swimmer.steps(1);
    EXPECT_FLOAT_EQ(swimmer.movement->speed, speed - 0.01f);
}

TEST(PlayerMovement, SpeedStartsAtTenAndDecaysPerStraightStepDownToThree) {
    // The waypoint is far enough away that the 900 steps, a little over 100 units, stay on one
    // straight stretch. The authored 5 is raised to 10 at the start.
    PlayerSwimmer swimmer({.course = {{0, 0, 1000}}, .speed = 5.0f});
    EXPECT_FLOAT_EQ(swimmer.movement->speed, 10.0f);
    swimmer.steps(100);
    EXPECT_NEAR(swimmer.movement->speed, 9.0f, 1e-3f);
    swimmer.steps(700);
    // From 10, about 700 decays of 0.01 reach 3, so 800 steps are past the floor. The decay stops
    // once the speed is at or below 3, and rounding may let one more step through, hence the
    // window of 0.01 below it.
    const float floor = swimmer.movement->speed;
    EXPECT_LE(floor, 3.0f);
    EXPECT_GT(floor, 3.0f - 0.01f);
    swimmer.steps(100);
    EXPECT_EQ(swimmer.movement->speed, floor);
}

// One speed setting and the stamina left after ten steps, counted from a full 10.
struct DrainCase {
    std::string name;
    float speed;
    bool allowStamina;
    float timeScale;
    float staminaAfter10Steps;
    // The suite takes its test names from this output, so each name must be unique and use only
    // letters, digits and underscores.
    friend void PrintTo(const DrainCase& c, std::ostream* out) { *out << c.name; }
};

class StaminaDrain : public ::testing::TestWithParam<DrainCase> {};

// Without a target (and without a bar, so nothing refills) only the drain rule acts.
TEST_P(StaminaDrain, FallsByAHundredthPerStepFromSpeed14) {
    const DrainCase& c = GetParam();
    // With no waypoint to swim to, the speed does not decay and stays on its side of the threshold
    // for all ten steps.
    PlayerSwimmer swimmer({.course = {}, .speed = c.speed, .followOnStart = false});
    swimmer.stats->allowStamina = c.allowStamina;
    swimmer.world.time().setTimeScale(c.timeScale);
    // Dividing by the scale keeps the game time per frame at 0.02: at half scale a frame of 0.04 s
    // still yields one physics step. Otherwise the half-scale case could pass merely because fewer
    // steps ran.
    for (int i = 0; i < 10; ++i) swimmer.world.step(kPhysicsFrame / c.timeScale);
    EXPECT_NEAR(swimmer.stats->stamina, c.staminaAfter10Steps, 1e-4f);
}

// Ten steps of 0.01 take 10 down to 9.9. Sixteen drains no faster than fourteen, so the speed only
// decides whether stamina falls, not how quickly.
INSTANTIATE_TEST_SUITE_P(Speeds, StaminaDrain,
                         ::testing::Values(DrainCase{"AtFourteen", 14.0f, true, 1.0f, 9.9f},
                                           DrainCase{"AtSixteen", 16.0f, true, 1.0f, 9.9f},
                                           DrainCase{"JustBelowFourteen", 13.99f, true, 1.0f, 10.0f},
                                           DrainCase{"StaminaOff", 15.0f, false, 1.0f, 10.0f},
                                           DrainCase{"AtHalfTimeScale", 15.0f, true, 0.5f, 10.0f}),
                         ::testing::PrintToStringParamName());

TEST(PlayerMovement, NothingMovesWhileTheTimeScaleIsBelowOne) {
    // Speed 15 is above both the decay floor and the drain threshold, so a step that was wrongly
    // taken would show in position, speed or stamina.
    PlayerSwimmer swimmer({.course = {{0, 0, 100}}, .speed = 15.0f});
    swimmer.world.time().setTimeScale(0.5f);
    swimmer.steps(100);
    EXPECT_EQ(swimmer.position(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(swimmer.movement->speed, 15.0f);
    EXPECT_FLOAT_EQ(swimmer.stats->stamina, 10.0f);
    EXPECT_FALSE(swimmer.movement->moveAnim);
}

TEST(PlayerMovement, AOneWaypointCourseEndsWithinReachOrLoopsOnChildZero) {
    PlayerSwimmer once({.course = {{0, 0, 10}}});
    // Ten units take at most about 52 steps at this speed, so the course is long over after 200.
    once.steps(200);
    EXPECT_FALSE(once.movement->currentTarget);
    EXPECT_TRUE(once.movement->isMovingOnPoint);  // the ending step sets it after the course end cleared it
    EXPECT_LE(glm::distance(once.position(), glm::vec3(0, 0, 10)), CourseFollower::kReachDistance);
    EXPECT_TRUE(once.anim->GetBool("move"));  // the swim animation is not switched off
    const glm::vec3 stoppedAt = once.position();
    once.steps(50);
    EXPECT_EQ(once.position(), stoppedAt);

    // The same course with walkLoop goes back to index 0 instead of dropping its target, so the
    // beast never settles.
    PlayerSwimmer looping({.course = {{0, 0, 10}}, .walkLoop = true});
    looping.steps(200);
    ASSERT_TRUE(looping.movement->currentTarget);
    EXPECT_EQ(looping.movement->waypointNum, 0);
    const glm::vec3 before = looping.position();
    looping.steps(10);
    EXPECT_NE(looping.position(), before);  // keeps steering at child 0
}

TEST(PlayerMovement, WithoutACourseOrWithoutFollowOnStartTheBeastNeverMoves) {
    PlayerSwimmer noCourse({.course = {}, .speed = 10, .followOnStart = true, .withCourse = false});
    // The message is already there after the constructor, whose one step runs Start. It belongs to
    // a follower told to start without a course.
    EXPECT_TRUE(noCourse.world.log().contains("Please assign a waypoint"));
    PlayerSwimmer notFollowing({.course = {{0, 0, 10}}, .followOnStart = false});
    EXPECT_FALSE(notFollowing.world.log().contains("Please assign a waypoint"));
    for (PlayerSwimmer* swimmer : {&noCourse, &notFollowing}) {
        swimmer->steps(100);
        EXPECT_EQ(swimmer->position(), glm::vec3(0.0f));
        EXPECT_FALSE(swimmer->movement->currentTarget);
    }
}

TEST(PlayerMovement, StopMovingAndResetLeaveTheBeastWhereItIs) {
    for (const char* operation : {"stopMoving", "Reset"}) {
        PlayerSwimmer swimmer({.course = {{0, 0, 10}, {0, 0, 100}}});
        // 100 steps cover about 19 units, past the first waypoint at z = 10, so the index is 1 and
        // its return to 0 below can be seen.
        swimmer.steps(100);
        ASSERT_EQ(swimmer.movement->waypointNum, 1);
        // Called by name through the type information, so both methods must stay registered under
        // exactly these names.
        EXPECT_FALSE(fw::TypeInfo::of<PlayerWayPointManager>().call(*swimmer.movement, operation, {}));
        EXPECT_EQ(swimmer.movement->waypointNum, 0);
        EXPECT_FALSE(swimmer.movement->currentTarget);
        EXPECT_FALSE(swimmer.movement->isMovingOnPoint);
        const glm::vec3 at = swimmer.position();
        swimmer.steps(20);
        EXPECT_EQ(swimmer.position(), at) << operation;
    }
}

// ---- Dives ----

struct DiveCase {
    std::string name;
    float height;
    std::string swipes;          // 'u' up, 'd' down, on the same target
    std::vector<float> heights;  // the target's height after each swipe
    friend void PrintTo(const DiveCase& c, std::ostream* out) { *out << c.name; }
};

class Dives : public ::testing::TestWithParam<DiveCase> {};

TEST_P(Dives, MoveTheTargetWaypointWithinItsLimits) {
    const DiveCase& c = GetParam();
    PlayerSwimmer swimmer({.course = {{0, c.height, 100}, {0, 0, 200}}, .followOnStart = true});
    // No step is taken between the swipes, so the target stays child 0 and the limits of a single
    // target are tested.
    for (std::size_t i = 0; i < c.swipes.size(); ++i) {
        c.swipes[i] == 'u' ? swimmer.movement->DiveUp() : swimmer.movement->DiveDown();
        EXPECT_FLOAT_EQ(swimmer.target().transform.position().y, c.heights[i]) << "swipe " << i;
    }
    // Only the current target moved.
    EXPECT_FLOAT_EQ(swimmer.movement->waypoint->child(1)->transform.position().y, 0.0f);
}

// A climb adds 8 and a dive takes away 6. From 2, three climbs give 10, 18 and then hold at 18.
// From 0, a dive gives -6, one climb gives 2 and the next is held there, although the first case
// rose well past 2. A target already at -5 or -6 goes no lower.
INSTANTIATE_TEST_SUITE_P(Swipes, Dives,
                         ::testing::Values(DiveCase{"UpTwiceThenHeld", 2, "uuu", {10, 18, 18}},
                                           DiveCase{"DownOnceThenHeld", 0, "dd", {-6, -6}},
                                           DiveCase{"DownNotAboveMinusFour", -5, "d", {-5}},
                                           DiveCase{"UpLimitNotRecomputedAfterDown", 0, "duu", {-6, 2, 2}}),
                         ::testing::PrintToStringParamName());

TEST(Dives, TheLowerLimitMovesDownForEveryNewTargetAndTheBeastSteersAtTheMovedTarget) {
    PlayerSwimmer swimmer({.course = {{0, 0, 20}, {0, 0, 40}}});
    swimmer.movement->DiveDown();
    EXPECT_FLOAT_EQ(swimmer.movement->downLimit, -8.0f);
    swimmer.steps(5);
    EXPECT_LT(swimmer.position().y, 0.0f);  // heading down towards the lowered waypoint
    // 125 steps cover about 23 units. The lowered first waypoint is about 21 away, so the beast
    // has passed it and is on its way to the second.
    swimmer.steps(120);
    ASSERT_EQ(swimmer.movement->waypointNum, 1);
    swimmer.movement->DiveDown();
    // The limit drops by a further 8 for the second target, yet the waypoint itself still moves by
    // 6, from 0 to -6.
    EXPECT_FLOAT_EQ(swimmer.movement->downLimit, -16.0f);
    EXPECT_FLOAT_EQ(swimmer.target().transform.position().y, -6.0f);
}

// ---- Opponent follower ----

TEST(OpponentMovement, SwimsEveryFrameAtItsConstantSpeedOfAtLeastTen) {
    // Pairs of authored and expected speed. 6 is raised to 10 and ends at 10 * 0.54 = 5.4, while
    // 25 is kept and ends at 13.5.
    for (const auto& [authored, expected] : std::vector<std::pair<float, float>>{{6, 10}, {25, 25}}) {
        OpponentSwimmer swimmer({{0, 0, 500}}, authored);
        swimmer.frames(1);
        EXPECT_TRUE(swimmer.anim->GetBool("move"));
        swimmer.frames(10, 0.05f);  // frame time, not physics steps, drives it
        // The first frame (Start, then Update) already moved it.
        EXPECT_NEAR(swimmer.position().z, expected * (2 * 0.02f + 10 * 0.05f), 1e-3f) << authored;
        EXPECT_FLOAT_EQ(swimmer.movement->speed, expected);
    }
}

TEST(OpponentMovement, SetSpeedIsCappedAt80) {
    // 80 itself is allowed. The follower and the OpponentAI must both end up with the capped
    // value.
    for (const auto& [given, expected] : std::vector<std::pair<int, float>>{{120, 80}, {30, 30}, {80, 80}}) {
        OpponentSwimmer swimmer({{0, 0, 500}}, 10);
        EXPECT_FALSE(fw::TypeInfo::of<OpponentAI>().call(*swimmer.ai, "SetSpeed", {given}));
        EXPECT_FLOAT_EQ(swimmer.movement->speed, expected);
        EXPECT_FLOAT_EQ(swimmer.ai->speed, expected);
    }
}

TEST(OpponentMovement, ATurnStartMovesTheTargetOnByTwoAndCurvesPerFrame) {
    const glm::vec3 a{0, 0, 10}, b{0, 0, 40}, c{30, 0, 40};
    OpponentSwimmer swimmer({{0, 0, 10}, {0, 0, 30}, {30, 0, 40}, {60, 0, 40}}, 20);
    const QuietTurn turn = quietTurn(swimmer.world, a, b, c);
    enter(*swimmer.movement, *turn.start);
    // The player moves on by one waypoint at the same kind of trigger, the opponent by two, from 0
    // to 2.
    EXPECT_EQ(swimmer.movement->waypointNum, 2);
    EXPECT_TRUE(swimmer.movement->turn);
    swimmer.frames(10, 1.0f / 60.0f);
    // Each frame adds 20 / 2000 = 0.01 to t, so ten frames give 0.1, which is the point (0.3, 0,
    // 15.7).
    expectNear(swimmer.position(), bezier(10 * 20.0f / 2000.0f, a, b, c));
    enter(*swimmer.movement, *turn.end);
    EXPECT_FALSE(swimmer.movement->turn);
    EXPECT_EQ(swimmer.movement->t, 0.0f);
}

TEST(OpponentMovement, ATurnStartAtTheCourseEndStopsTheBeastAtOnce) {
    OpponentSwimmer swimmer({{0, 0, 10}, {0, 0, 30}}, 20);
    const QuietTurn turn = quietTurn(swimmer.world, {0, 0, 5}, {0, 0, 20}, {20, 0, 20});
    // Six frames of 0.4 units, counting the constructor's, leave the beast at z = 2.4, still
    // heading for child 0.
    swimmer.frames(5);
    // Moving on by two from index 0 passes the last index, 1, so no target remains. The turn flag
    // is set all the same, and without a target the curve must not be followed.
    enter(*swimmer.movement, *turn.start);
    EXPECT_TRUE(swimmer.movement->turn);
    EXPECT_FALSE(swimmer.movement->currentTarget);
    const glm::vec3 at = swimmer.position();
    swimmer.frames(20);
    EXPECT_EQ(swimmer.position(), at);
}

TEST(OpponentMovement, StandsStillBelowTimeScaleOneAndStopsOnStop) {
    OpponentSwimmer swimmer({{0, 0, 500}}, 20);
    // Not the origin: the constructor's frame has already moved the beast 0.4 units.
    const glm::vec3 started = swimmer.position();
    swimmer.world.time().setTimeScale(0.5f);
    swimmer.frames(30);
    EXPECT_EQ(swimmer.position(), started);
    swimmer.world.time().setTimeScale(1.0f);
    swimmer.frames(3);
    swimmer.ai->Stop();
    EXPECT_FALSE(swimmer.movement->enabled());
    // Stop also ends the swim animation, unlike the end of the player's course, which leaves it
    // running.
    EXPECT_FALSE(swimmer.anim->GetBool("move"));
    const glm::vec3 at = swimmer.position();
    swimmer.frames(10);
    EXPECT_EQ(swimmer.position(), at);
}

}  // namespace
}  // namespace race_test
