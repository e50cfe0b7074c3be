/*
 * Checks what a tap does to a swimmer's speed and stamina, and what bumping into obstacles does to
 * a race. The tap tests write starting values straight into the swimmer's components, call
 * MovePlayer and read the same components back. The hit tests play a RaceLevel up to the release,
 * then either hand a made-up contact to OnControllerColliderHit or let the beast run into a real
 * wall. Time moves on just when a test steps or runs the world, so effects that last seconds can
 * be checked at chosen moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/camera_shake.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "race/tail_beat.h"
#include "race_level.h"
#include "swimmers.h"

namespace race_test {
namespace {

// ---- Taps ----

struct TapCase {
    std::string name;
    float speed;
    float stamina;
    bool turning;
    bool allowRun;
    float speedAfter;
    float staminaAfter;
    bool accepted;  // the stroke shows on the beast: its tail beats
    friend void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }
};

class Taps : public ::testing::TestWithParam<TapCase> {};

TEST_P(Taps, AddSpeedUpToTheCapOrRefillANegativeStamina) {
    const TapCase& c = GetParam();
    PlayerSwimmer swimmer({.course = {}, .speed = 10, .followOnStart = false});
    fw::GameObject& body = swimmer.world.createObject("Body");
    swimmer.beast->addComponent<TailBeat>().body = &body;
    // The swimmer gets one frame before the case values are written. No frame passes between
    // writing them and the two number checks, so those show the tap alone.
    swimmer.steps(1);
    swimmer.movement->speed = c.speed;
    swimmer.movement->turning = c.turning;
    swimmer.stats->stamina = c.stamina;
    swimmer.tapper->allowRun = c.allowRun;
    swimmer.tapper->MovePlayer();
    EXPECT_NEAR(swimmer.movement->speed, c.speedAfter, 1e-4f);
    EXPECT_NEAR(swimmer.stats->stamina, c.staminaAfter, 1e-4f);
    // The beat needs a few frames to turn the body. glm::quat takes w first, so (1, 0, 0, 0) is
    // the unturned pose and a different rotation counts as a beat.
    swimmer.steps(3);
    const bool beat = body.transform.localRotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(beat, c.accepted) << "a refused tap shows nothing on the beast";
}

// A tap adds 1.1 when the speed is below 15. The cap is tested before the addition, so 14.5 ends
// at 15.6 while 15.0 stays, though that tap is still accepted. With stamina below zero the tap
// gives 0.5 stamina instead, -0.2 to 0.3, even inside a turn; exactly 0 still buys speed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Taps,
    ::testing::Values(TapCase{"BelowTheCap", 14.5f, 10, false, true, 15.6f, 10, true},
                      TapCase{"AtTheCap", 15.0f, 10, false, true, 15.0f, 10, true},
                      TapCase{"InsideATurn", 10.0f, 10, true, true, 10.0f, 10, false},
                      TapCase{"NegativeStamina", 10.0f, -0.2f, false, true, 10.0f, 0.3f, false},
                      TapCase{"NegativeStaminaInsideATurn", 10.0f, -0.2f, true, true, 10.0f, 0.3f, false},
                      TapCase{"ZeroStaminaIsNotNegative", 10.0f, 0.0f, false, true, 11.1f, 0.0f, true},
                      TapCase{"RunNotAllowed", 10.0f, -0.2f, false, false, 10.0f, -0.2f, false}),
    ::testing::PrintToStringParamName());

TEST(Stamina, RefillsByFrameTimeWhileTheBarIsAssignedAndShowsTenths) {
    PlayerSwimmer swimmer({.course = {}, .speed = 10, .followOnStart = false});
    swimmer.stats->stamina = 5.0f;
    swimmer.steps(50);                                 // one second
    EXPECT_NEAR(swimmer.stats->stamina, 5.0f, 1e-4f);  // no bar: no refill

    fw::Image& bar = swimmer.world.createObject("Bar").addComponent<fw::Image>();
    swimmer.stats->staminaBar = &bar;
    // With a bar, 50 frames refill 1 unit, 5 to 6, and the bar shows a tenth of the stamina, 0.6.
    swimmer.steps(50);
    EXPECT_NEAR(swimmer.stats->stamina, 6.0f, 1e-3f);
    EXPECT_NEAR(bar.fillAmount, 0.6f, 1e-4f);
    EXPECT_NEAR(swimmer.stats->currentStamina, 0.6f, 1e-4f);
    // Ten more seconds are far more than the 4 missing units need. The refill stops once 10 is
    // reached, but its last frame may carry it slightly past, hence the upper bound of one frame.
    swimmer.steps(500);
    EXPECT_GE(swimmer.stats->stamina, 10.0f);
    EXPECT_LT(swimmer.stats->stamina, 10.0f + kPhysicsFrame + 1e-4f);

    swimmer.stats->StopStamina();
    EXPECT_FALSE(swimmer.stats->allowStamina);
    EXPECT_EQ(bar.color, glm::vec4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
    // With allowStamina off, a decrement must not pull the value below 10.
    swimmer.stats->staminaDecrement();
    EXPECT_GE(swimmer.stats->stamina, 10.0f);
    swimmer.stats->RunStamina();
    EXPECT_TRUE(swimmer.stats->allowStamina);
    EXPECT_EQ(bar.color, glm::vec4(1, 1, 1, 1));
}

TEST(Stamina, FastSwimmingDrainsItBelowZeroAndTapsThenRefillInsteadOfSpeedingUp) {
    // Swimming at 16 drains stamina, and with no bar assigned no refill works against it. Ten
    // frames use up the 0.05, and the 0.5 from one tap must then lift it above zero again.
    PlayerSwimmer swimmer({.course = {{0, 0, 5000}}, .speed = 16});
    swimmer.stats->stamina = 0.05f;
    swimmer.steps(10);
    EXPECT_LT(swimmer.stats->stamina, 0.0f);
    const float speed = swimmer.movement->speed;
    swimmer.tapper->MovePlayer();
    EXPECT_EQ(swimmer.movement->speed, speed);
    EXPECT_GT(swimmer.stats->stamina, 0.0f);
}

TEST(SwimAnimation, MoveStartsItAndStopHaltsTheBeast) {
    PlayerSwimmer swimmer({.course = {{0, 0, 100}}});
    EXPECT_TRUE(swimmer.tapper->Move());
    EXPECT_TRUE(swimmer.anim->GetBool("move"));
    swimmer.tapper->Stop();
    EXPECT_FALSE(swimmer.anim->GetBool("move"));
    EXPECT_FALSE(swimmer.movement->enabled());
    const glm::vec3 at = swimmer.position();
    swimmer.steps(10);
    EXPECT_EQ(swimmer.position(), at);
}

// ---- Hits ----

fw::ControllerColliderHit hitOn(fw::GameObject& obstacle) {
    // Just the collider is filled in, so a test can report a hit without a real contact.
    fw::ControllerColliderHit hit;
    hit.collider = obstacle.getComponent<fw::Collider>();
    return hit;
}

struct HitCase {
    std::string name;
    std::vector<std::pair<float, std::string>> hits;  // seconds after the previous hit, obstacle
    int counted;
    bool failed;
    friend void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }
};

class Hits : public ::testing::TestWithParam<HitCase> {};

TEST_P(Hits, CountOncePerEffectAndTheFourthFailsTheRace) {
    const HitCase& c = GetParam();
    RaceLevel race;
    race.runToRelease();
    auto* shake = race.camera->getComponent<fw::CameraShake>();
    for (const auto& [after, obstacle] : c.hits) {
        race.run(after);
        race.tapper().OnControllerColliderHit(hitOn(*race.world.find(obstacle)));
    }
    EXPECT_EQ(race.tapper().count, c.counted);
    if (c.failed) {
        // The fourth hit ends the overlay and the shake at once, while the panel may take up to
        // 3.1 seconds.
        EXPECT_FALSE(race.hitEffect->activeSelf());
        EXPECT_FALSE(shake->enabled());
        EXPECT_TRUE(race.runUntil([&] { return race.failedPanel->activeSelf(); }, 3.1f));
        EXPECT_EQ(race.manager->lossReason, TapPlayerController::kLossReason);
        race.tapper().OnControllerColliderHit(hitOn(*race.world.find("Rock")));
        EXPECT_EQ(race.tapper().count, c.counted);  // no further hit counts
    } else {
        // Four seconds outlast the effect of the last hit, so hitted must be clear by then and no
        // late failure may show.
        race.run(4.0f);
        EXPECT_FALSE(race.failedPanel->activeSelf());
        EXPECT_EQ(race.manager->lossReason, "");
        EXPECT_FALSE(race.tapper().hitted);
    }
}

// A hit counts only when the effect of the last counted one is over, after about 3 s. In
// AgainAfterTheEffect the hits fall at 0, 2.5 and 3.1 s: the second is ignored and does not
// restart the wait, so the third counts although it comes just 0.6 s later.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Hits,
    ::testing::Values(
        HitCase{"FourTaggedHitsApart",
                {{0, "Rock"}, {3.1f, "Arch"}, {3.1f, "SeaBed"}, {3.1f, "Opponent"}},
                4,
                true},
        HitCase{"TwoWithinThreeSecondsCountOnce", {{0, "Rock"}, {2.5f, "Rock"}}, 1, false},
        HitCase{"AgainAfterTheEffect", {{0, "Rock"}, {2.5f, "Rock"}, {0.6f, "Arch"}}, 2, false},
        HitCase{"UntaggedObstaclesDoNotCount", {{0, "PlayerTurnStart"}, {0, "OpponentTurnEnd"}}, 0, false}),
    ::testing::PrintToStringParamName());

TEST(Hits, EachEffectShowsTheOverlayAndShakesTheCameraThenFades) {
    RaceLevel race;
    race.runToRelease();
    auto* shake = race.camera->getComponent<fw::CameraShake>();
    auto* overlay = race.hitEffect->getComponent<fw::Image>();
    // The second round proves that the first fade is undone, with alpha back at 1. Within a round
    // the shake is over by 1 s, the overlay is well faded at 2 s and hidden just after 3 s.
    for (int hit = 1; hit <= 2; ++hit) {
        race.tapper().OnControllerColliderHit(hitOn(*race.world.find("Rock")));
        race.step();
        EXPECT_TRUE(race.hitEffect->activeSelf());
        EXPECT_TRUE(shake->enabled());
        EXPECT_FLOAT_EQ(overlay->crossFadeAlpha(), 1.0f) << "hit " << hit;  // visible again each time
        race.run(1.0f);
        EXPECT_FALSE(shake->enabled());
        race.run(1.0f);
        EXPECT_LT(overlay->crossFadeAlpha(), 0.6f);
        race.run(1.05f);
        EXPECT_FALSE(race.hitEffect->activeSelf());
        EXPECT_FALSE(race.tapper().hitted);
    }
}

struct WallCase {
    std::string tag;
    bool upHint;
    bool downHint;
    friend void PrintTo(const WallCase& c, std::ostream* out) { *out << c.tag; }
};

class WallOnTheCourse : public ::testing::TestWithParam<WallCase> {};

// The beast swims into a real wall and keeps pushing: the look-ahead shows the wall's hint, and the
// pushing counts a hit every three seconds until the fourth fails the race.
TEST_P(WallOnTheCourse, ShowsItsHintAndFailsTheRaceAtTheFourthHit) {
    const WallCase& c = GetParam();
    RaceLevel race({.wallTag = c.tag});
    race.runToRelease();
    ASSERT_TRUE(race.runUntil([&] { return race.tapper().count == 1; }, 10.0f));
    EXPECT_EQ(race.hints[0]->activeSelf(), c.upHint);
    EXPECT_EQ(race.hints[1]->activeSelf(), c.downHint);
    EXPECT_LT(race.player().transform.position().z, 30.0f);
    const float firstHit = race.gameTime();
    EXPECT_TRUE(race.camera->getComponent<fw::CameraShake>()->enabled());

    ASSERT_TRUE(race.runUntil([&] { return race.tapper().count == 4; }, 12.0f));
    // Three gaps of three seconds lie between the first and the fourth hit, so 9 s.
    EXPECT_NEAR(race.gameTime() - firstHit, 9.0f, 0.1f);
    EXPECT_TRUE(race.runUntil([&] { return race.failedPanel->activeSelf(); }, 3.1f));
    EXPECT_FALSE(race.finish->first);
}

// Up shows the first hint, Down the second and Terrain neither, yet hits on all three walls count
// the same.
INSTANTIATE_TEST_SUITE_P(Tags, WallOnTheCourse,
                         ::testing::Values(WallCase{"Up", true, false}, WallCase{"Down", false, true},
                                           WallCase{"Terrain", false, false}),
                         ::testing::PrintToStringParamName());

TEST(LookAhead, HintsKeepTheirStateWithoutAHitAndIgnoreOtherLayers) {
    RaceLevel race;
    // Switched on by hand, since a look-ahead that finds nothing must leave the hints alone rather
    // than clear them.
    race.hints[0]->SetActive(true);
    race.runToRelease();
    race.run(1.0f);
    EXPECT_TRUE(race.hints[0]->activeSelf());  // the open lane hits nothing
    EXPECT_FALSE(race.hints[1]->activeSelf());

    // An obstacle of another tag straight ahead hides both.
    makeBox(race.world, "Buoy", race.player().transform.position() + glm::vec3(0, 0, 10), {2, 2, 1},
            "Untagged", false, kObstacleLayer);
    race.step();
    EXPECT_FALSE(race.hints[0]->activeSelf());
}

}  // namespace
}  // namespace race_test
