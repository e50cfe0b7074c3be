/*
 * Drives the tap buttons, their keys, the boost gauge and the speed read-out, and checks what they
 * do to the player's beast. Taps are called on the HUD directly or come from simulated key
 * presses, and the beast's speed tells whether one was accepted. The HUD's right flag carries the
 * alternation from one tap to the next. Tests that expect taps to count run to the release first,
 * because before it they change no speed.
 */
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "race_level.h"

namespace race_test {
namespace {

// ---- Tap alternation ----

struct TapSequence {
    std::string presses;  // 'R' right button, 'L' left button
    // Taps that raise the speed, by 1.1 each.
    int accepted;
    bool rightAfter;
    // PrintToStringParamName turns this output into the test's name, so the presses must be
    // letters or digits and differ between the cases.
    friend void PrintTo(const TapSequence& c, std::ostream* out) { *out << c.presses; }
};

class TapButtons : public ::testing::TestWithParam<TapSequence> {};

TEST_P(TapButtons, AcceptOnlyStrictAlternationStartingRight) {
    const TapSequence& c = GetParam();
    RaceLevel race;
    race.runToRelease();
    const float speed = race.movement().speed;
    // No frame runs between the taps, so the speed cannot decay and each accepted tap shows as a
    // full 1.1. For LRLRL the leading L is refused and the other four count, which adds 4.4 and
    // leaves right set.
    for (char press : c.presses) press == 'R' ? race.hud->OnRightTap() : race.hud->OnLeftTap();
    EXPECT_NEAR(race.movement().speed, speed + 1.1f * static_cast<float>(c.accepted), 1e-4f);
    EXPECT_EQ(race.hud->right, c.rightAfter);
    EXPECT_TRUE(race.swipes->allowSwipe);  // allowed again after every tap
}

INSTANTIATE_TEST_SUITE_P(Presses, TapButtons,
                         ::testing::Values(TapSequence{"L", 0, true}, TapSequence{"RR", 1, false},
                                           TapSequence{"RLR", 3, false}, TapSequence{"LRLRL", 4, true},
                                           TapSequence{"RRLL", 2, true}),
                         ::testing::PrintToStringParamName());

TEST(TapButtons, InsideATurnTapsStillAlternateButAddNoSpeed) {
    RaceLevel race;
    race.runToRelease();
    // Set by hand instead of swimming into the bend. As no frame runs afterwards, the speed can be
    // compared exactly.
    race.movement().turning = true;
    const float speed = race.movement().speed;
    race.hud->OnRightTap();
    EXPECT_FALSE(race.hud->right);
    race.hud->OnLeftTap();
    EXPECT_TRUE(race.hud->right);
    EXPECT_EQ(race.movement().speed, speed);
}

TEST(TapButtons, BeforeTheReleaseTapsMoveNothing) {
    RaceLevel race;
    race.run(2.0f);
    race.hud->OnRightTap();
    EXPECT_FLOAT_EQ(race.movement().speed, 5.0f);  // still the authored value: not started yet
}

TEST(TapKeys, QIsTheLeftButtonAndWTheRightOneOnDesktops) {
    RaceLevel race;
    race.runToRelease();
    race.hud->mobileControls = false;
    race.swipes->allowSwipe = false;
    race.step();
    EXPECT_TRUE(race.swipes->allowSwipe);  // desktops keep swipes allowed every frame
    fw::Input& input = race.world.input();
    // Counts accepted taps from the speed gained over two frames. Decay costs about 0.01 per
    // physics step, which the rounding absorbs: a single tap leaves roughly 1.08 to 1.1 and still
    // rounds to 1. Releasing the keys and stepping again makes the next call a fresh press.
    const auto pressAndStep = [&](std::initializer_list<fw::KeyCode> keys) {
        const float before = race.movement().speed;
        for (fw::KeyCode key : keys) input.pressKey(key);
        race.world.step(kFrame);
        for (fw::KeyCode key : keys) input.releaseKey(key);
        race.world.step(kFrame);
        return static_cast<int>(std::lround((race.movement().speed - before + 0.01f) / 1.1f));
    };
    // Right is set here, so Q is refused, W accepted, the second W refused and the next Q
    // accepted, which sets right again. The two-key presses that follow give 1 and then 2 because
    // Q is handled before W within a frame.
    EXPECT_EQ(pressAndStep({fw::KeyCode::Q}), 0);  // a left tap first
    EXPECT_EQ(pressAndStep({fw::KeyCode::W}), 1);
    EXPECT_FALSE(race.hud->right);
    EXPECT_EQ(pressAndStep({fw::KeyCode::W}), 0);
    EXPECT_EQ(pressAndStep({fw::KeyCode::Q}), 1);
    // With right set only W is taken; Q then waits for a right tap.
    EXPECT_EQ(pressAndStep({fw::KeyCode::Q, fw::KeyCode::W}), 1);
    // In the state where Q is accepted, both keys in one frame give two taps.
    EXPECT_EQ(pressAndStep({fw::KeyCode::Q, fw::KeyCode::W}), 2);
}

TEST(TapKeys, AreIgnoredWithMobileControls) {
    RaceLevel race;
    race.runToRelease();
    const float speed = race.movement().speed;
    race.world.input().pressKey(fw::KeyCode::W);
    race.world.step(kFrame);
    // A lower speed is allowed, because the frame may contain a physics step that slows the beast.
    EXPECT_LE(race.movement().speed, speed);
}

TEST(Hud, HandsTheSwipeDetectorTheBeastAndHidesTheJumpButton) {
    RaceLevel race;
    race.step();
    // RaceLevel does not set the detector's player, so it must have been filled in by the end of
    // the first frame.
    EXPECT_EQ(race.swipes->player, &race.player());
    EXPECT_TRUE(race.swipes->allowSwipe);
    fw::Image& jump = race.world.createObject("Jump").addComponent<fw::Image>();
    EXPECT_FALSE(fw::TypeInfo::of<HUDEventListener>().call(*race.hud, "AllowSwipe", {}));
    race.hud->OnClickJumpStart(&jump);
    EXPECT_FALSE(jump.gameObject().activeSelf());
}

// ---- Boost gauge ----

TEST(BoostGauge, RunsTenSecondsWithATwoSecondNoticeAndCannotRestartMeanwhile) {
    RaceLevel race;
    race.step();
    fw::Image& cover = *race.boost->boostCovers[0];
    fw::Image& gauge = *race.boost->boostCovers[1];
    fw::GameObject& notice = race.boost->staminabooster->gameObject();
    EXPECT_FALSE(cover.enabled());
    EXPECT_FALSE(gauge.enabled());

    race.hud->OnClickStaminaBoost();
    EXPECT_TRUE(race.boost->stamina);
    EXPECT_TRUE(gauge.enabled());
    EXPECT_TRUE(notice.activeSelf());
    race.run(1.0f);
    // The gauge runs from 1 down to 0 in ten seconds, so one second leaves 0.9. If the second
    // click restarted it, the counter would be back at 1.
    EXPECT_NEAR(gauge.fillAmount, 0.9f, 0.01f);
    race.hud->OnClickStaminaBoost();  // ignored while running
    EXPECT_NEAR(race.boost->staminacounter, 0.9f, 0.01f);
    // Brings the total to 2.05 seconds, just past the end of the notice. The 8.1 seconds below
    // bring it to 10.15, just past the end of the boost.
    race.run(1.05f);
    EXPECT_FALSE(notice.activeSelf());

    race.run(8.1f);
    EXPECT_FALSE(race.boost->stamina);
    EXPECT_FALSE(gauge.enabled());
    EXPECT_FLOAT_EQ(gauge.fillAmount, 1.0f);

    race.hud->OnClickStaminaBoost();
    EXPECT_TRUE(race.boost->stamina);
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_FLOAT_EQ(race.boost->staminacounter, 1.0f);
}

TEST(BoostGauge, ChangesNeitherSpeedNorStamina) {
    RaceLevel race;
    race.runToRelease();
    race.stats().staminaBar.reset();  // no refill, so the stamina only moves by rules
    race.movement().speed = 12.0f;
    race.hud->OnClickStaminaBoost();
    race.run(1.0f);
    EXPECT_NEAR(race.movement().speed, 12.0f - 0.01f * 50, 0.011f);  // 50 physics steps, give or take one
    EXPECT_FLOAT_EQ(race.stats().stamina, 10.0f);
}

// ---- Speed read-out ----

TEST(SpeedReadOut, WritesTheSpeedWithOneDecimalEverySeventhFrame) {
    RaceLevel race;
    race.runToRelease();
    std::string written;
    // Thirty frames contain at least four multiples of seven wherever the count starts, so written
    // is sure to be filled.
    for (int frame = 0; frame < 30; ++frame) {
        // Clearing the label before each frame reveals which frames write it; text left over from
        // an earlier write would look like a new one.
        race.speedLabel->setText("");
        race.world.step(kFrame);
        const bool due = race.world.time().frameCount() % 7 == 0;
        EXPECT_EQ(race.speedLabel->text().empty(), !due) << "frame " << race.world.time().frameCount();
        if (!due) continue;
        written = race.speedLabel->text();
        EXPECT_EQ(written, fmt::format("{:.1f}", race.movement().speed));
    }
    EXPECT_EQ(race.speedReadout->spd, written);
}

TEST(SpeedReadOut, ShowsWholeSpeedsWithATrailingZero) {
    RaceLevel race;
    race.runToRelease();
    race.world.time().setTimeScale(0.5f);  // the beast holds its speed
    race.movement().speed = 12.0f;
    // Twelve frames include at least one multiple of seven, so the label is written after the
    // speed was set.
    race.run(0.2f);
    EXPECT_EQ(race.speedLabel->text(), "12.0");
}

}  // namespace
}  // namespace race_test
