#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "app_fixture.h"
#include "autoplay_bot.h"
#include "game_session.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"
#include "race/allocation_counter.h"

namespace {

// Level 1 raced from the menu's scene as a player meets it (HUD, animators, the bot's taps and
// swipes): from a second after the release on, across the change-over that switches the finish stage
// and its line on, a frame allocates nothing on the heap.
TEST(RealRace, SteadyFramesAcrossTheFinishStageAllocateNothing) {
    constexpr double kReleaseBy = 120.0;
    constexpr int kSettleFrames = 60;
    constexpr int kCountedFrames = 900;
    GameSession session(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), 60.0f);
    ASSERT_FALSE(session.enter("MainScene"));
    AutoplayBot bot(session.world(), AutoplayBot::Settings{}, [](const std::string&) {});
    const auto frame = [&] {
        bot.beforeFrame(session.runTime());
        session.step();
    };
    // The race panel shows the countdown and is hidden once every swimmer is released.
    const fw::GameObject* panel = session.world().findPath("HUD/RacePanel");
    ASSERT_NE(panel, nullptr);
    bool shown = false;
    while (session.runTime() < kReleaseBy && !(shown && !panel->activeSelf())) {
        shown = shown || panel->activeSelf();
        frame();
    }
    ASSERT_FALSE(panel->activeSelf()) << "the race did not start";
    for (int i = 0; i < kSettleFrames; ++i) frame();
    const fw::GameObject* finishLine = session.world().findPath("Levels/Level1/Race/FinishLine");
    ASSERT_NE(finishLine, nullptr);
    ASSERT_FALSE(finishLine->activeInHierarchy());

    std::size_t allocations = 0;
    for (int i = 0; i < kCountedFrames; ++i) {
        bot.beforeFrame(session.runTime());  // the bot is not the game: its own costs are not counted
        const race_test::AllocationCounter counter;
        session.step();
        allocations += counter.count();
    }
    EXPECT_TRUE(finishLine->activeInHierarchy()) << "the change-over was not among the counted frames";
    EXPECT_FALSE(bot.finished());
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
