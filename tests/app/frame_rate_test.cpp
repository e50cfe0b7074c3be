#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "app_fixture.h"
#include "autoplay_bot.h"
#include "game_session.h"
#include "game_types.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"

// The game plays the same at any frame rate: the logic keeps its fixed physics step inside frames of
// any length, so the bot wins level 1 from launch at 30, 60 and 144 frames a second, and with the
// uneven frame times of a real window.
namespace {

constexpr double kPatience = 600.0;  // seconds of run

// Plays from launch with the bot, each frame as long as the pattern says in turn; the unlocked level.
int botWinsWith(const std::vector<double>& frameLengths) {
    GameSession session(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), 60.0f);
    EXPECT_FALSE(session.enter(""));
    AutoplayBot bot(session.world(), {}, [](const std::string&) {});
    for (std::size_t frame = 0; !bot.finished() && session.runTime() < kPatience; ++frame) {
        bot.beforeFrame(session.runTime());
        session.step(frameLengths[frame % frameLengths.size()]);
    }
    EXPECT_TRUE(bot.finished()) << "the bot is waiting for " << bot.waitingFor();
    return session.world().settings().getInt("SavedQuest");
}

TEST(FrameRates, TheBotWinsLevelOneAtEveryFrameRate) {
    for (const double fps : {30.0, 60.0, 144.0}) EXPECT_EQ(botWinsWith({1.0 / fps}), 1) << fps << " fps";
    // A window's frames: vsync at 60 with a late frame now and then, and a monitor at 144.
    EXPECT_EQ(botWinsWith({1.0 / 60, 1.0 / 60, 1.0 / 144, 1.0 / 30, 1.0 / 60, 0.05}), 1) << "uneven frames";
}

}  // namespace
