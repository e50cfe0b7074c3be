#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "autoplay_bot.h"
#include "bundled_content.h"
#include "game_session.h"
#include "game_types.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"
#include "run_event_tap.h"

// Worlds keep their handles and the game's class-wide data (the bridge's and game manager's
// `instance`, the beast choice, the splash flag) to themselves: several of them, stepped in turn on one
// thread or each on its own thread, play the bundled game exactly as one world alone does.
namespace {

constexpr float kWorldFps = 60.0f;
constexpr long kFrameLimit = 60L * 600;

// The bot playing the bundled game from launch on a fresh store until it has won level 1; every event
// of the run is kept as text.
class BotRun {
public:
    explicit BotRun(const fw::ContentLibrary& content)
        : session_(content, fw::SettingsStore::inMemory(), kWorldFps),
          events_(session_.world()),
          bot_(session_.world(), {}, [this](const std::string& action) {
              events_.emit("bot", {{"action", action}});
          }) {
        events_.listen([this](const RunEvent& event) {
            events.push_back(std::to_string(event.frame) + " " + event.kind + " " + event.fields.dump());
        });
        entered_ = !session_.enter("");
    }

    bool over() const { return !entered_ || bot_.finished() || session_.frames() >= kFrameLimit; }
    void step() {
        bot_.beforeFrame(session_.runTime());
        session_.step();
    }
    void playToTheEnd() {
        while (!over()) step();
    }
    bool won() const { return bot_.finished(); }

    std::vector<std::string> events;

private:
    GameSession session_;
    RunEventTap events_;
    AutoplayBot bot_;
    bool entered_ = false;
};

std::unique_ptr<fw::ContentLibrary> bundledContent() {
    return fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
}

class SideBySideWorlds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        content_ = bundledContent().release();
        BotRun alone(*content_);
        alone.playToTheEnd();
        ASSERT_TRUE(alone.won());
        alone_ = new std::vector<std::string>(std::move(alone.events));
    }
    static void TearDownTestSuite() {
        delete alone_;
        delete content_;
    }

    static const fw::ContentLibrary* content_;
    static const std::vector<std::string>* alone_;
};

const fw::ContentLibrary* SideBySideWorlds::content_ = nullptr;
const std::vector<std::string>* SideBySideWorlds::alone_ = nullptr;

TEST_F(SideBySideWorlds, TwoWorldsSteppedInTurnOnOneThreadEachPlayAsAlone) {
    BotRun first(*content_);
    BotRun second(*content_);
    while (!first.over() || !second.over()) {
        if (!first.over()) first.step();
        if (!second.over()) second.step();
    }
    EXPECT_TRUE(first.won());
    EXPECT_TRUE(second.won());
    EXPECT_EQ(first.events, *alone_);
    EXPECT_EQ(second.events, *alone_);
}

TEST_F(SideBySideWorlds, TwoWorldsOnTwoThreadsEachPlayAsAlone) {
    std::vector<std::string> results[2];
    bool won[2] = {false, false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            BotRun run(*content_);
            run.playToTheEnd();
            won[i] = run.won();
            results[i] = std::move(run.events);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(won[i]) << "world " << i;
        EXPECT_EQ(results[i], *alone_) << "world " << i;
    }
}

}  // namespace
