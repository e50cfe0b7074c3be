#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "race_level.h"

namespace race_test {
namespace {

constexpr float kOneFrame = kFrame + 1e-4f;

struct Shown {
    std::string text;
    float time;
};

// Every text the countdown label shows, with the game time it appeared, until the release.
std::vector<Shown> watchCountdown(RaceLevel& race, float& sequenceStart, float& releasedAt) {
    std::vector<Shown> shown;
    std::string last;
    race.runUntil(
        [&] {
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

    // The start pop-up paused the game on its way; game time does not count the pause.
    EXPECT_TRUE(race.startPanel->activeSelf() || race.world.time().timeScale() == 1.0f);
    const std::vector<std::pair<std::string, float>> expected = {
        {"3", 4.0f}, {"2", 5.5f}, {"1", 7.0f}, {"Start", 8.5f}};
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].first);
        EXPECT_NEAR(shown[i].time, expected[i].second, kOneFrame) << expected[i].first;
    }
    EXPECT_NEAR(released, 9.5f, kOneFrame);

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
    race.runUntil([&] { return race.countLabel->text() == "Start"; }, 20.0f);
    EXPECT_EQ(race.player().transform.position(), playerAt);
    EXPECT_EQ(race.opponent->transform.position(), opponentAt);
    EXPECT_FALSE(race.movement().isActiveAndEnabled());
}

TEST(RaceStart, TheCountdownHoldsWhileTheGameIsPaused) {
    RaceLevel race;
    race.runUntil([&] { return race.countLabel->text() == "2"; }, 20.0f);
    race.world.time().setTimeScale(0.0f);
    race.run(5.0f);
    EXPECT_EQ(race.countLabel->text(), "2");
    EXPECT_FALSE(race.movement().isActiveAndEnabled());
}

TEST(RaceFinish, SteadyAlternatingTapsCrossFirstAndReachTheSuccessPopUp) {
    RaceLevel race;
    race.runToRelease();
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
    race.runUntil([&] { return race.finish->AIFirst; }, 20.0f);
    EXPECT_TRUE(race.finish->first);
    EXPECT_FALSE(race.failedPanel->activeSelf());
}

TEST(RaceFinish, WithoutTapsTheOpponentCrossesFirstAndThePlayersCrossingFails) {
    RaceLevel race;
    race.runToRelease();
    ASSERT_TRUE(race.runUntil([&] { return race.finish->AIFirst; }, 40.0f));
    EXPECT_FALSE(race.finish->first);
    ASSERT_TRUE(race.runUntil([&] { return race.failedPanel->activeSelf(); }, 60.0f));
    EXPECT_FALSE(race.finish->first);
    EXPECT_FALSE(race.successPanel->activeSelf());
    EXPECT_EQ(race.world.audio().count("finish"), 0u);
    // Without taps the beast slowed down to the decay floor on the way.
    EXPECT_LE(race.movement().speed, PlayerWayPointManager::kSpeedFloor);
}

}  // namespace
}  // namespace race_test
