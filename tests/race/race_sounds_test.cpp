/*
 * Plays short pieces of a race and compares the names of the clips that sounded, in order, with
 * the expected list. HeardRace brings the level up to the release of the swimmers and empties the
 * audio record, so a test starts from silence. Tests then act through the HUD, the keyboard or the
 * player's components, and heard() reads and empties the record, so a comparison covers just what
 * happened since the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heard_cues.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/button.h"
#include "race_level.h"

using race_test::kFrame;
using race_test::RaceLevel;

namespace {

// A race level whose cues find a clip for every name, so each one the race plays is recorded.
struct HeardRace : RaceLevel {
    // The base level is built first, so its audio system exists when the cues take it. Clearing
    // after the release drops the sounds of the run-up.
    HeardRace() : cues(world.audio()) {
        runToRelease();
        world.audio().clear();
    }
    // The cues heard since the last call.
    std::vector<std::string> heard() {
        std::vector<std::string> clips;
        for (const auto& played : world.audio().played()) clips.push_back(played.clip);
        world.audio().clear();
        return clips;
    }
    void key(fw::KeyCode code) {
        world.input().pressKey(code);
        // The key stays down for exactly one frame, which is when the HUD can read it.
        world.step(kFrame);
        world.input().releaseKey(code);
    }
    HeardCues cues;
};

using Heard = std::vector<std::string>;

}  // namespace

TEST(RaceSounds, StrokesOfEachArmSoundApartAndATapOutOfTurnOrWithoutStaminaIsRefused) {
    HeardRace race;
    race.hud->OnRightTap();
    race.hud->OnLeftTap();
    race.hud->OnLeftTap();  // the right button's turn
    EXPECT_EQ(race.heard(), (Heard{"stroke_right", "stroke_left", "tap_refused"}));
    // The refused left tap did not use up the right arm's turn, so the next refusal can come from
    // stamina alone.
    race.stats().stamina = -1.0f;
    race.hud->OnRightTap();
    EXPECT_EQ(race.heard(), (Heard{"tap_refused"}));
}

TEST(RaceSounds, TheKeysLightTheButtonsTheyStandForWhetherOrNotTheBeastTakesTheStroke) {
    HeardRace race;
    race.hud->mobileControls = false;
    fw::Button& left = race.world.createObject("TapLeft").addComponent<fw::Button>();
    fw::Button& right = race.world.createObject("TapRight").addComponent<fw::Button>();
    race.hud->leftButton = &left;
    race.hud->rightButton = &right;
    race.key(fw::KeyCode::Q);  // out of turn
    EXPECT_TRUE(left.lookPressed());
    EXPECT_FALSE(right.lookPressed());
    race.key(fw::KeyCode::W);
    EXPECT_TRUE(right.lookPressed());
    EXPECT_EQ(race.heard(), (Heard{"tap_refused", "stroke_right"}));
    race.world.run(fw::Button::kLitSeconds + kFrame);
    EXPECT_FALSE(left.lookPressed());
    EXPECT_FALSE(right.lookPressed()) << "the light goes out by itself";
}

TEST(RaceSounds, ABoostAClimbADiveAndRunningOutOfStaminaEachSoundOnce) {
    HeardRace race;
    race.hud->OnClickStaminaBoost();
    race.hud->OnClickStaminaBoost();  // already running: nothing happens, nothing sounds
    EXPECT_EQ(race.heard(), (Heard{"boost"}));
    for (int i = 0; i < 10; ++i) race.movement().DiveUp();  // the climb stops at its limit
    const Heard climbs = race.heard();
    EXPECT_GE(climbs.size(), 1u);
    EXPECT_LT(climbs.size(), 10u);
    EXPECT_EQ(climbs, Heard(climbs.size(), "leap"));
    race.movement().DiveDown();
    EXPECT_EQ(race.heard(), (Heard{"dive"}));
    race.stats().stamina = 0.01f;
    // Two calls must give a single cue: it marks the moment of running out, not each call on an
    // empty bar.
    race.stats().staminaDecrement();
    race.stats().staminaDecrement();
    EXPECT_EQ(race.heard(), (Heard{"stamina_empty"}));
}
