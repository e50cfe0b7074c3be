/*
 * Plays short stretches of game time with an AutoplayBot on a world built in code and checks which
 * buttons it presses and when. A test adds buttons through the fixture, makes a bot on the same
 * world and calls run, which lets the bot act and then steps the world, frame by frame. Listeners
 * on the buttons stamp each press with the time of the current frame. The frame count goes on from
 * one run call to the next, so expected times count from the start of the test, not from the
 * latest call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay_bot.h"
#include "platform/ads/mediation_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/world/world.h"

namespace {

constexpr double kFps = 10.0;

// A screen built in code with buttons bound by name, as content binds them; presses are counted
// through the buttons' listeners, so the bound operations themselves need not exist here.
class BotScreen : public ::testing::Test {
protected:
    fw::Button& addButton(const std::string& name, const std::string& component, const std::string& operation,
                          fw::GameObject* parent = nullptr) {
        fw::Button* button = nullptr;
        world.construct([&] {
            button = &world.createObject(name, parent).addComponent<fw::Button>();
            button->onClick.push_back({nullptr, component, operation, {}});
        });
        // The name is captured by copy because the parameter is gone by the time a press comes;
        // the time is read through the fixture at that moment.
        button->addListener([this, name] { presses.push_back({name, runTime}); });
        return *button;
    }

    void run(AutoplayBot& bot, double seconds) {
        // The cast cuts off decimals, so half a frame is added to round to the nearest: 0.5 s
        // gives 5.0 + 0.5, cut to 5 frames.
        const int frames = static_cast<int>(seconds * kFps + 0.5);
        for (int i = 0; i < frames; ++i) {
            // Worked out from the frame count rather than summed up, so no rounding error builds
            // up and tests can compare times to within 1e-9.
            runTime = frame / kFps;
            // The bot acts before the step, so a press carries the time at which its frame starts.
            bot.beforeFrame(runTime);
            world.step(static_cast<float>(1.0 / kFps));
            ++frame;
        }
    }

    AutoplayBot makeBot(double tapInterval = 0.2) {
        AutoplayBot::Settings settings;
        settings.tapInterval = tapInterval;
        // The callback writes into the fixture, which outlives the bot: each bot is a local of its
        // test body.
        return AutoplayBot(world, settings,
                           [this](const std::string& action) { narrated.push_back(action); });
    }

    struct Press {
        std::string button;
        double at;
    };

    fw::World world;
    std::vector<Press> presses;
    std::vector<std::string> narrated;
    double runTime = 0.0;
    int frame = 0;
};

TEST_F(BotScreen, PressesOnlyWhatIsOnScreenAndOnlyAfterReacting) {
    fw::GameObject* panel = nullptr;
    fw::Canvas* canvas = nullptr;
    world.construct([&] {
        panel = &world.createObject("PrivacyCanvas");
        canvas = &panel->addComponent<fw::Canvas>();
    });
    addButton("Accept", "PrivacyPolicy", "AcceptPolicy", panel);
    canvas->setEnabled(false);
    AutoplayBot bot = makeBot();

    run(bot, 3.0);
    EXPECT_TRUE(presses.empty());
    // With its canvas off the button exists but is not on screen, and the bot still names the
    // operation it is waiting for.
    EXPECT_NE(bot.waitingFor().find("PrivacyPolicy.AcceptPolicy"), std::string::npos) << bot.waitingFor();

    canvas->setEnabled(true);
    run(bot, 3.0);
    ASSERT_FALSE(presses.empty());
    EXPECT_EQ(presses[0].button, "Accept");
    // The first run covers frames 0 to 29, so the bot first sees the canvas on at 3.0 s and its
    // reaction time counts from there. Presses fall on multiples of 0.1 s, so the default reaction
    // time has to be a whole number of these frames for the match to hold.
    EXPECT_NEAR(presses[0].at, 3.0 + AutoplayBot::Settings{}.reactionSeconds, 1e-9);
    ASSERT_FALSE(narrated.empty());
    EXPECT_EQ(narrated[0], "accepts the privacy policy (PrivacyCanvas/Accept)");
}

TEST_F(BotScreen, WaitsOutAFullScreenAd) {
    world.ads().interstitialSeconds = 4.0f;
    world.ads().Initialize();
    world.ads().ShowInterstitial(fw::AdNetwork::AdMob);
    addButton("Play", "mainmenu", "PlayLevel");
    AutoplayBot bot = makeBot();

    run(bot, 8.0);
    ASSERT_FALSE(presses.empty());
    // The ad is asked for before the first frame and lasts 4 s, so this is the earliest possible
    // press; a later one passes too.
    EXPECT_GE(presses[0].at, 4.0 + AutoplayBot::Settings{}.reactionSeconds);
}

// The bot keeps what it found of a screen between frames; a button made or destroyed later changes
// what it finds.
TEST_F(BotScreen, FindsAButtonMadeAfterItLookedAndForgetsADestroyedOne) {
    AutoplayBot bot = makeBot();
    run(bot, 1.0);
    EXPECT_NE(bot.waitingFor().find("mainmenu.PlayLevel"), std::string::npos) << bot.waitingFor();

    fw::Button& policy = addButton("Accept", "PrivacyPolicy", "AcceptPolicy");
    run(bot, 0.5);
    // Accept was there for the frames at 1.0 to 1.4 s only, less than the bot needs to react, so
    // it goes unpressed. Play takes its place before the frame at 1.5 s, and the reaction starts
    // over from there.
    world.destroy(policy.gameObject());
    addButton("Play", "mainmenu", "PlayLevel");
    run(bot, 3.0);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, "Play");
    EXPECT_NEAR(presses[0].at, 1.5 + AutoplayBot::Settings{}.reactionSeconds, 1e-9);
}

TEST_F(BotScreen, TapsRightThenLeftAtItsRhythmWhileTheGameRuns) {
    addButton("Right", "HUDEventListener", "OnRightTap");
    addButton("Left", "HUDEventListener", "OnLeftTap");
    AutoplayBot bot = makeBot(0.2);

    run(bot, 1.0);
    EXPECT_EQ(bot.waitingFor(), "") << "racing is not waiting for a button";
    // At 0.1 s a frame, a tap every 0.2 s falls on frames 0, 2, 4, 6 and 8, five in one second.
    // The first comes at once, with no reaction time before it.
    ASSERT_EQ(presses.size(), 5u);
    for (std::size_t i = 0; i < presses.size(); ++i) {
        EXPECT_EQ(presses[i].button, i % 2 == 0 ? "Right" : "Left");
        EXPECT_NEAR(presses[i].at, 0.2 * static_cast<double>(i), 1e-9);
    }

    world.time().setTimeScale(0.0f);
    run(bot, 1.0);
    EXPECT_EQ(presses.size(), 5u);  // a paused game is not tapped
    world.time().setTimeScale(1.0f);
    // One frame, at 2.0 s, is enough for a tap because the interval ran out during the pause. The
    // fifth tap was Right, so the order goes on with Left.
    run(bot, 0.1);
    ASSERT_EQ(presses.size(), 6u);
    EXPECT_EQ(presses.back().button, "Left");
}

}  // namespace
