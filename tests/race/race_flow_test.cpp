/*
 * Follows a race from the countdown to the result pop-up and checks the order and timing of
 * events. The start tests sample the level once per frame and compare moments in game time, which
 * stands still during a pause. Some finish tests let the beasts swim the whole course, while
 * others hand colliders straight to the finish line to fix the order of crossings. Whoever crosses
 * first decides the outcome, and tests that look at a result panel keep running after the crossing
 * until it can appear.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/settings/settings_store.h"
#include "race_level.h"

namespace race_test {
namespace {

// Changes are seen at frame boundaries, so a measured time may be off by one frame; the small
// extra absorbs floating-point error.
constexpr float kOneFrame = kFrame + 1e-4f;

struct Shown {
    std::string text;
    // Seconds since the countdown sequence began, not since the level was built.
    float time;
};

// Every text the countdown label shows, with the game time it appeared, until the release.
std::vector<Shown> watchCountdown(RaceLevel& race, float& sequenceStart, float& releasedAt) {
    std::vector<Shown> shown;
    // Starts empty, so an empty label is not recorded as a shown text.
    std::string last;
    // The condition doubles as a probe: runUntil calls it before each frame, so a text is caught
    // if it is still there when a frame ends.
    race.runUntil(
        [&] {
            // The caller must pass sequenceStart as a negative number, which marks it as not yet
            // set. It is stamped before the label is read, so a text that appears in the same
            // frame is already measured from it.
            if (race.countdown->called && sequenceStart < 0.0f) sequenceStart = race.gameTime();
            if (race.countLabel->text() != last) {
                last = race.countLabel->text();
                shown.push_back({last, race.gameTime() - sequenceStart});
            }
            return race.movement().isActiveAndEnabled();
        },
        20.0f);
    releasedAt = race.gameTime() - sequenceStart;
    return shown;
}

// Gives the time of the first matching play, or nothing if the clip was not played, so silence
// cannot be mistaken for a sound at time 0.
std::optional<float> soundTime(RaceLevel& race, const std::string& clip) {
    for (const fw::AudioSystem::Played& played : race.world.audio().played())
        if (played.clip == clip) return played.time;
    return std::nullopt;
}

TEST(RaceStart, CountsDownInGameTimeWithSoundsAndReleasesEverySwimmerTogether) {
    RaceLevel race;
    float start = -1.0f;
    float released = 0.0f;
    const std::vector<Shown> shown = watchCountdown(race, start, released);

    // The start pop-up paused the game on the way; game time does not count the pause.
    EXPECT_TRUE(race.startConfirmed());
    const std::vector<std::pair<std::string, float>> expected = {
        {"3", 4.0f}, {"2", 5.5f}, {"1", 7.0f}, {"Start", 8.5f}};
    // Has to stop the test on a mismatch, because the loop indexes shown by the expected size.
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].first);
        EXPECT_NEAR(shown[i].time, expected[i].second, kOneFrame) << expected[i].first;
    }
    // Start stays up for one second: 8.5 + 1.0 = 9.5.
    EXPECT_NEAR(released, 9.5f, kOneFrame);

    // The 3 appears without a sound; count1 to count3 go with 2, 1 and Start.
    EXPECT_FALSE(soundTime(race, "count0"));
    const std::vector<std::pair<std::string, float>> sounds = {
        {"count1", 5.5f}, {"count2", 7.0f}, {"count3", 8.5f}};
    for (const auto& [clip, at] : sounds) {
        const std::optional<float> played = soundTime(race, clip);
        ASSERT_TRUE(played) << clip;
        EXPECT_NEAR(*played - start, at, kOneFrame) << clip;
    }

    // Released in the same step: the player's beast and the opponent, with their companions.
    EXPECT_TRUE(race.tapper().isActiveAndEnabled());
    EXPECT_TRUE(race.opponentMovement().isActiveAndEnabled());
    EXPECT_TRUE(race.opponent->getComponent<OpponentAI>()->isActiveAndEnabled());
    EXPECT_FALSE(race.countLabel->gameObject().activeInHierarchy());
    EXPECT_TRUE(race.countdown->swimPanel->activeSelf());
    EXPECT_TRUE(race.countdown->speedPanel->activeSelf());
    for (const fw::Ref<fw::GameObject>& button : race.countdown->tapButtons)
        EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(race.level->prefabcounter, 1);
}

TEST(RaceStart, SwimmersStayStillUntilTheRelease) {
    RaceLevel race;
    const glm::vec3 playerAt = race.player().transform.position();
    const glm::vec3 opponentAt = race.opponent->transform.position();
    // Start appears a second before the release, so the swimmers must still be exactly where they
    // were built.
    race.runUntil([&] { return race.countLabel->text() == "Start"; }, 20.0f);
    EXPECT_EQ(race.player().transform.position(), playerAt);
    EXPECT_EQ(race.opponent->transform.position(), opponentAt);
    EXPECT_FALSE(race.movement().isActiveAndEnabled());
}

TEST(RaceStart, TheCountdownHoldsWhileTheGameIsPaused) {
    RaceLevel race;
    race.runUntil([&] { return race.countLabel->text() == "2"; }, 20.0f);
    // RaceLevel::step answers a pause once, and just while the start panel shows, so it does not
    // lift this one. The release is four seconds of game time away, so a countdown that ran on
    // would reach it within the five seconds below.
    race.world.time().setTimeScale(0.0f);
    race.run(5.0f);
    EXPECT_EQ(race.countLabel->text(), "2");
    EXPECT_FALSE(race.movement().isActiveAndEnabled());
}

TEST(RaceFinish, SteadyAlternatingTapsCrossFirstAndReachTheSuccessPopUp) {
    RaceLevel race;
    race.runToRelease();
    // One tap every 10 frames makes six a second, beginning on the right.
    ASSERT_TRUE(race.tapUntil(
        10, [&] { return race.finish->first; }, 40.0f));
    EXPECT_FALSE(race.finish->AIFirst);
    EXPECT_EQ(race.world.audio().count("finish"), 1u);
    EXPECT_TRUE(race.finish->FinishParticles->activeSelf());
    EXPECT_TRUE(race.finish->FinishCamParicles->activeSelf());
    // The turn was flown and left again on the way.
    EXPECT_FALSE(race.movement().turning);

    ASSERT_TRUE(race.runUntil([&] { return race.successPanel->activeSelf(); }, 6.0f));
    EXPECT_FALSE(race.failedPanel->activeSelf());
    // The computer beast crossing afterwards changes nothing.
    race.world.time().setTimeScale(1.0f);
    // With the time scale at 1 the opponent can swim on even if the pop-up stopped the game.
    race.runUntil([&] { return race.finish->AIFirst; }, 20.0f);
    EXPECT_TRUE(race.finish->first);
    EXPECT_FALSE(race.failedPanel->activeSelf());
}

TEST(RaceFinish, WithoutTapsTheOpponentCrossesFirstAndThePlayersCrossingFails) {
    RaceLevel race;
    race.runToRelease();
    // The opponent gets 40 seconds and the untapped beast up to 60 more, since it must still reach
    // the line itself before the failure panel appears.
    ASSERT_TRUE(race.runUntil([&] { return race.finish->AIFirst; }, 40.0f));
    EXPECT_FALSE(race.finish->first);
    ASSERT_TRUE(race.runUntil([&] { return race.failedPanel->activeSelf(); }, 60.0f));
    EXPECT_FALSE(race.finish->first);
    EXPECT_EQ(race.manager->lossReason, FinishLine::kLossReason);
    EXPECT_FALSE(race.successPanel->activeSelf());
    EXPECT_EQ(race.world.audio().count("finish"), 0u);
    // Without taps the beast slowed down to the decay floor on the way.
    EXPECT_LE(race.movement().speed, PlayerWayPointManager::kSpeedFloor);
}

class Splashes : public ::testing::TestWithParam<int> {};

// Opponent first, the player's beast last; for the shark the search starts at its body, so an effect
// on the shark's own object is not its splash.
TEST_P(Splashes, EverySwimmersSplashIsHiddenUntilTheRelease) {
    RaceLevel::Options options;
    options.beast = GetParam();
    RaceLevel race(options);
    if (options.beast == 0) race.player().addComponent<fw::ParticleSystem>();
    ASSERT_TRUE(race.runUntil([&] { return !race.countdown->splashParticles.empty(); }, 5.0f));
    // RaceLevel adds one splash per beast in order of kind, so the kind serves as the index.
    const std::vector<fw::GameObject*> expected = {race.opponentSplash,
                                                   race.splashes[static_cast<std::size_t>(options.beast)]};
    ASSERT_EQ(race.countdown->splashParticles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(race.countdown->splashParticles[i], expected[i]) << i;
        EXPECT_FALSE(expected[i]->activeSelf()) << i;
    }
    race.runToRelease();
    for (fw::GameObject* splash : expected) {
        EXPECT_TRUE(splash->activeSelf()) << splash->name;
        EXPECT_TRUE(splash->getComponent<fw::ParticleSystem>()->isPlaying()) << splash->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Splashes, ::testing::Values(0, 1, 2, 3));

// The lookup is dereferenced unchecked, so pass an object that carries a collider, as the swimmers
// and the boxes from makeBox do.
fw::Collider& colliderOf(fw::GameObject& swimmer) {
    return *swimmer.getComponent<fw::Collider>();
}

// The level game manager is a class-wide singleton, so each of these races runs alone.
TEST(RaceFinish, EveryLaterCrossingOfALostRaceFailsAgain) {
    RaceLevel lost;
    lost.runToRelease();
    // Putting the opponent across first makes the player's crossing a loss without swimming the
    // course.
    lost.finish->OnTriggerEnter(colliderOf(*lost.opponent));
    fw::SettingsStore& settings = lost.world.settings();
    lost.finish->OnTriggerEnter(colliderOf(lost.player()));
    lost.run(3.1f);
    EXPECT_TRUE(lost.failedPanel->activeSelf());
    EXPECT_EQ(settings.getInt("failOrSkip"), 1);
    // Set back to 1 so that the next 3.1 seconds pass in game time even if the pop-up paused the
    // game.
    lost.world.time().setTimeScale(1.0f);
    lost.finish->OnTriggerEnter(colliderOf(lost.player()));
    lost.run(3.1f);
    EXPECT_EQ(settings.getInt("failOrSkip"), 0);  // the second failure took the other panel
    EXPECT_FALSE(lost.finish->first);
}

TEST(RaceFinish, EveryLaterCrossingOfAWonRaceCelebratesAgain) {
    RaceLevel won;
    won.runToRelease();
    won.finish->OnTriggerEnter(colliderOf(won.player()));
    // The opponent sets AIFirst even when it arrives second, so the flag alone does not mean a
    // lost race. It must not undo the win.
    won.finish->OnTriggerEnter(colliderOf(*won.opponent));
    won.finish->OnTriggerEnter(colliderOf(won.player()));
    EXPECT_TRUE(won.finish->first);
    EXPECT_TRUE(won.finish->AIFirst);
    // One for each crossing by the player; the opponent's crossing in between adds none.
    EXPECT_EQ(won.world.audio().count("finish"), 2u);
    won.run(5.1f);
    EXPECT_TRUE(won.successPanel->activeSelf());
    EXPECT_FALSE(won.failedPanel->activeSelf());
}

TEST(RaceFinish, OtherCollidersAreIgnored) {
    RaceLevel race;
    race.runToRelease();
    // Tagged neither Player nor AI, the two tags RaceLevel gives its swimmers.
    fw::GameObject& log = makeBox(race.world, "Log", {80, 0, 70}, {1, 1, 1}, "Untagged", false);
    race.finish->OnTriggerEnter(colliderOf(log));
    EXPECT_FALSE(race.finish->first);
    EXPECT_FALSE(race.finish->AIFirst);
}

}  // namespace
}  // namespace race_test
