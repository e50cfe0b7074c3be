/*
 * Runs the finwhirl command on the bundled content and judges each run from outside: by its exit
 * status, its printed output, the settings it leaves in the data folder and the JSON lines of its
 * trace. Some runs are played by the autoplay bot, others by a script of waits, presses, strokes
 * and expectations. Tests that need earlier progress call the command again on the same data
 * folder, so the order of those runs matters. Expected coins are mostly computed from the bundled
 * price and reward data, with a few totals written out as numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_fixture.h"
#include "bundled_content.h"

// The README's run command on the bundled content, from a fresh data folder and then again with the
// same one, checked through `finwhirl settings` and the run's trace.
namespace {

using app_test::finwhirl;
using app_test::kRaceStartLines;
using app_test::readTrace;
using app_test::strokeLines;
using app_test::TempFolder;

// Keeps trace order and repeats, so callers can count entries or look at the last one. Each line
// of the wanted kind must hold `name` as a string, otherwise get() throws and the test fails.
std::vector<std::string> field(const std::vector<nlohmann::json>& trace, const std::string& kind,
                               const std::string& name) {
    std::vector<std::string> out;
    for (const auto& line : trace)
        if (line["kind"] == kind) out.push_back(line[name].get<std::string>());
    return out;
}

// The path is relative to the content folder. A missing or malformed file makes parse() throw,
// which fails the calling test.
nlohmann::json bundledFile(const char* path) {
    std::ifstream in(std::filesystem::path(BundledContent::folder()) / path);
    return nlohmann::json::parse(in);
}

// What the bundled data pays for a won race level, and what the shop asks for the whale.
int winCoins() {
    return bundledFile("levels/race_levels.json")["winCoins"].get<int>();
}
int whalePrice() {
    const nlohmann::json scene = bundledFile("scenes/beast_selection.json");
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component["type"] == "gameplay") return component["fields"]["whalePrices"]["beast"].get<int>();
    // The 0 returned after this makes the ASSERT_LT on the price fail too, so the whale test stops
    // before it plays a run.
    ADD_FAILURE() << "the selection scene has no shop";
    return 0;
}

// The closing newline is part of the match: without it, a search for "TotalScore = 1000" would
// also accept "TotalScore = 10000".
std::string savedLine(const char* key, int value) {
    return std::string(key) + " = " + std::to_string(value) + "\n";
}

bool anyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

// Whether a beast whose object path names it swam in the level scene.
bool swam(const std::vector<nlohmann::json>& trace, const std::string& beast) {
    bool inLevel = false;
    for (const auto& line : trace) {
        // Each scene load sets the flag anew, so a swim animation in a scene entered before or
        // after the race does not count.
        if (line["kind"] == "scene_loaded") inLevel = line["scene"] == "MainScene";
        // The kind is tested before the other keys because lines of different kinds carry
        // different fields, and a const json object must not be indexed with a key it lacks.
        if (inLevel && line["kind"] == "animation" && line["state"] == "swim" &&
            line["object"].get<std::string>().find(beast) != std::string::npos)
            return true;
    }
    return false;
}

// GoogleTest builds a new fixture for each test, so `data` starts out fresh every time. Within one
// test the calls to autoplay() share it, and coins, unlocked levels and purchases carry over from
// run to run.
class EndToEnd : public ::testing::Test {
protected:
    // One `finwhirl run --autoplay` on a data folder (the shared one unless given); returns its trace.
    std::vector<nlohmann::json> autoplay() { return autoplay(data); }
    std::vector<nlohmann::json> autoplay(const TempFolder& folder) {
        // The counter gives each run its own trace file, so a later run in the same folder does
        // not write over an earlier one.
        const std::filesystem::path trace = folder.path() / ("run" + std::to_string(++runs) + ".jsonl");
        const auto result = finwhirl({"run", "--autoplay", "--quiet", "--data-dir", folder.path().string(),
                                      "--trace", trace.string()});
        EXPECT_EQ(result.status, 0) << result.err;
        return readTrace(trace);
    }

    // Starts a separate finwhirl process command on the shared folder, so it sees what the run has
    // stored there and not any state held in memory.
    std::string settings() const {
        const auto result = finwhirl({"settings", "--data-dir", data.path().string()});
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }

    TempFolder data;
    int runs = 0;
};

TEST_F(EndToEnd, AFreshInstallPlaysFromLaunchToLevelOneWonAndBackToTheLevelSelect) {
    const auto trace = autoplay();

    // Level is stored counting from 0, so "Level = 1" after winning the first level points at
    // level 2, while SavedQuest = 1 records one level won.
    const std::string stored = settings();
    EXPECT_NE(stored.find(savedLine("TotalScore", winCoins())), std::string::npos) << stored;
    EXPECT_NE(stored.find("SavedQuest = 1\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Level = 1\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("PrivacyPolicy = 1\n"), std::string::npos) << stored;

    const auto bot = field(trace, "bot", "action");
    for (const char* step :
         {"accepts the privacy policy", "plays from the main menu", "selects the shark",
          "plays with the shark, costume 0", "picks level 1", "closes the start pop-up of level 1",
          "races: taps right, left", "takes Next after winning level 1"}) {
        EXPECT_TRUE(anyContains(bot, step)) << "the bot never " << step;
    }
    const auto scenes = field(trace, "scene_loaded", "scene");
    // Stops here on a short trace, as back() on an empty list would be undefined.
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Loading"), scenes.end());
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "MainScene"), scenes.end());
    EXPECT_EQ(scenes.back(), "CrazyLevelScene");
}

// The bundled prices let two won levels buy the whale, one does not.
TEST_F(EndToEnd, LaterRunsKeepWinningThenBuyTheWhaleAndRaceWithIt) {
    // Guards the premise of the test: if the bundled prices change so that one win is enough, or
    // two are not, it stops here instead of failing later in a confusing way.
    ASSERT_LT(winCoins(), whalePrice());
    ASSERT_GE(2 * winCoins(), whalePrice());
    autoplay();
    autoplay();
    std::string stored = settings();
    EXPECT_NE(stored.find(savedLine("TotalScore", 2 * winCoins())), std::string::npos) << stored;
    EXPECT_NE(stored.find("SavedQuest = 2\n"), std::string::npos) << stored;

    // The third run starts with two wins' worth of coins, so the bot can buy before it races. The
    // race that follows is level 3, because the two runs before it won levels 1 and 2.
    const auto trace = autoplay();
    const auto bot = field(trace, "bot", "action");
    EXPECT_TRUE(anyContains(bot, "buys the whale"));
    EXPECT_TRUE(anyContains(bot, "plays with the whale, costume 0"));
    EXPECT_TRUE(anyContains(bot, "takes Next after winning level 3"));
    // The race scene took the whale from the shop's shared choice: the bundled level swims it.
    EXPECT_TRUE(swam(trace, "Whale"));
    // Together with the line above, this shows that the choice made in the shop replaced the shark
    // and did not just add a second beast.
    EXPECT_FALSE(swam(trace, "Shark"));
    const auto sounds = field(trace, "sound", "clip");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "purchase"), 1);
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "tile"), 1) << "the level tile taken";

    stored = settings();
    EXPECT_NE(stored.find("Player2 = 1\n"), std::string::npos) << stored;
    // Three wins less one purchase: with 1000 coins a win and a price of 1200 that leaves 3000 -
    // 1200 = 1800.
    EXPECT_NE(stored.find(savedLine("TotalScore", 3 * winCoins() - whalePrice())), std::string::npos) << stored;
    EXPECT_NE(stored.find("SavedQuest = 3\n"), std::string::npos) << stored;

    // Owned now, the whale races again without another purchase.
    const auto again = field(autoplay(), "bot", "action");
    EXPECT_FALSE(anyContains(again, "buys the whale"));
    EXPECT_TRUE(anyContains(again, "plays with the whale, costume 0"));
    // One more win and no second purchase: 1800 + 1000 = 2800. The total is written out, so it has
    // to be changed along with the win coins or the whale's price.
    EXPECT_NE(settings().find("TotalScore = 2800\n"), std::string::npos);
}

TEST_F(EndToEnd, ASlowTapperLosesThenDeclinesTheSkipOfferAndRestarts) {
    // This run needs extra options, so it calls finwhirl directly and names its own trace instead
    // of going through autoplay().
    const std::filesystem::path tracePath = data.path() / "slow.jsonl";
    const auto result =
        // Two lost races and their interstitials, which hold the game for 5 s each.
        finwhirl({"run", "--scene", "MainScene", "--autoplay", "--tap-interval", "2", "--seconds", "130",
                  "--quiet", "--data-dir", data.path().string(), "--trace", tracePath.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto trace = readTrace(tracePath);
    const auto bot = field(trace, "bot", "action");
    EXPECT_TRUE(anyContains(bot, "restarts the lost level 1"));
    EXPECT_TRUE(anyContains(bot, "declines the skip offer"));
    EXPECT_FALSE(anyContains(bot, "takes Next"));
    const auto scenes = field(trace, "scene_loaded", "scene");
    // The first load and one more after each of the two lost races.
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "MainScene"), 3);
    // The key must be missing altogether; a stored total of 0 would fail here as well.
    EXPECT_EQ(settings().find("TotalScore"), std::string::npos);  // a lost level pays nothing
}

TEST_F(EndToEnd, ARaceStartedAtItsSceneHasTheAdBridgeAndTracesTheSwimmersOnRequest) {
    const std::filesystem::path tracePath = data.path() / "motion.jsonl";
    const auto result =
        finwhirl({"run", "--scene", "MainScene", "--autoplay", "--seconds", "20", "--quiet", "--data-dir",
                  data.path().string(), "--trace", tracePath.string(), "--trace-every", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto trace = readTrace(tracePath);
    std::vector<double> sampledAt;
    std::vector<nlohmann::json> shark;
    for (const auto& line : trace) {
        // The trace mixes motion samples of several objects with events of other kinds, so only
        // the shark's own samples are gathered for the spacing check.
        if (line["kind"] != "motion") continue;
        if (line["object"] == "Beasts/Shark") {
            shark.push_back(line);
            sampledAt.push_back(line["real"].get<double>());
        }
    }
    // 20 seconds sampled every 2 seconds give 10 lines. The count is asserted because front(),
    // back() and shark[3] are read below.
    ASSERT_EQ(shark.size(), 10u);
    for (std::size_t i = 1; i < sampledAt.size(); ++i)
        EXPECT_NEAR(sampledAt[i] - sampledAt[i - 1], 2.0, 1e-3);
    // Still until the release, then swimming on at tapped speed with its stamina beside it.
    EXPECT_EQ(shark.front()["position"], shark[3]["position"]);
    // Index 2 is the z coordinate, the direction in which the beast advances along the course.
    EXPECT_GT(shark.back()["position"][2].get<double>(), 20.0);
    EXPECT_GT(shark.back()["speed"].get<double>(), 12.0);
    EXPECT_TRUE(shark.back()["stamina"].is_number());
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const auto& line) {
        return line["kind"] == "motion" && line["object"] == "Levels/Level1/Opponents/AI1";
    }));
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const auto& line) {
        return line["kind"] == "ad_request" && line["type"] == "initialize";
    }));
}

TEST_F(EndToEnd, ALostRaceSaysWhyOnTheFailurePopUpAndInTheProgress) {
    // Pairs the bot options that lose the race in a certain way with the sentence the player must
    // then see. The same sentence is looked for on the pop-up and in the printed progress.
    struct Case {
        std::vector<std::string> bot;
        const char* reason;
    };
    const Case cases[] = {
        {{"--tap-interval", "2"}, "A rival crossed the line first."},
        {{"--no-swipes"}, "Four collisions: the race is lost."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const TempFolder folder;
        const auto script = folder.path() / "lost.txt";
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before the run opens it.
        std::ofstream(script) << "wait until shown Popups/FailedPanel\n"
                              << "expect text Popups/FailedPanel/Reason " << c.reason << "\n";
        // --quiet is left out, unlike in the other runs, as the checks below search the printed
        // output.
        std::vector<std::string> arguments = {
            "run", "--scene",  "MainScene",     "--autoplay", "--seconds",
            "90",  "--script", script.string(), "--data-dir", folder.path().string()};
        arguments.insert(arguments.end(), c.bot.begin(), c.bot.end());
        const auto result = finwhirl(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(std::string("Level 1 lost (") + c.reason + "): failure pop-up"),
                  std::string::npos)
            << result.out;
        // The script holds a single expect command, hence exactly one passed.
        EXPECT_NE(result.out.find("1 passed, 0 failed"), std::string::npos) << result.out;
    }
}

// A won race left by each button of its success pop-up: the win pays and unlocks once, and the game
// runs again afterwards (the main menu's splash plays out after Next and the back key).
TEST(LeavingAWonRace, EachButtonPaysOnceAndTheGameRunsOn) {
    // `after` waits until the button's destination is reached, and `level` is the stored index
    // expected there. Next and Home leave 1, the second level, while Restart stays at 0, the
    // first.
    const struct {
        const char* button;
        std::string after;
        const char* level;
    } cases[] = {
        {"Next", "wait until scene CrazyLevelScene\nkey Escape\nwait until scene MainMenu\n"
                 "wait until shown MainMenu/MenuCanvas/Play\n", "1"},
        {"Home", "wait until scene MainMenu\nwait until shown MainMenu/MenuCanvas/Play\n", "1"},
        {"Restart", "wait until shown Popups/StartPanel\n", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TempFolder data;
        // Stored through the settings command before the run, in the same folder the run then
        // uses.
        for (const char* key : {"PrivacyPolicy", "UserConsent", "Tutorial"})
            ASSERT_EQ(finwhirl({"settings", "--data-dir", data.path().string(), "set", key, "1"}).status, 0);
        // The script calls ShowSuccessPopUp directly instead of racing, so the win comes at once.
        // Its expectations run after the button has led to its destination: a win paid twice would
        // show as 2000 instead of 1000.
        const std::filesystem::path script = data.write(
            "leave.txt", std::string("wait until shown Popups/StartPanel\nwait 1.5\npress Popups/StartPanel/Go\n"
                                     "call GameManager InteractionGameManager ShowSuccessPopUp\n"
                                     "wait until shown Popups/SuccessPanel\npress Popups/SuccessPanel/") +
                             c.button + "\n" + c.after + "expect setting TotalScore 1000\n" +
                             "expect setting SavedQuest 1\nexpect setting Level " + c.level + "\n");
        const std::filesystem::path trace = data.path() / "trace.jsonl";
        const auto result = finwhirl({"run", "--scene", "MainScene", "--quiet", "--script",
                                      script.string(), "--data-dir", data.path().string(), "--trace",
                                      trace.string()});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        const auto lines = readTrace(trace);
        std::vector<double> scales;
        for (const auto& line : lines)
            if (line["kind"] == "time_scale") scales.push_back(line["scale"].get<double>());
        // back() needs at least one entry, and a run that never changed the time scale would prove
        // nothing about it being restored.
        ASSERT_FALSE(scales.empty());
        EXPECT_EQ(scales.back(), 1.0) << "the game runs again";
    }
}

// The interstitial that follows the start pop-up takes the screen: the countdown under it stands still
// and goes on from where it was once the ad has closed.
TEST(AdsOverPlay, TheCountdownWaitsUnderTheStartInterstitial) {
    TempFolder data;
    // Six seconds after Go the race panel must still be shown; the script then waits for it to be
    // hidden, which the trace check below takes as the release.
    const std::filesystem::path script = data.write(
        "ad.txt",
        "wait until shown Popups/StartPanel\nwait 1.5\npress Popups/StartPanel/Go\nwait 6\n"
        "expect shown HUD/RacePanel\nwait until hidden HUD/RacePanel\n");
    const std::filesystem::path trace = data.path() / "trace.jsonl";
    const auto result = finwhirl({"run", "--scene", "MainScene", "--quiet", "--script", script.string(),
                                  "--data-dir", data.path().string(), "--trace", trace.string()});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    const auto lines = readTrace(trace);
    // -1 marks a moment not yet seen, as trace times are not negative. The first AdMob request is
    // kept, while `released` takes the last time the panel was hidden.
    double requested = -1, released = -1;
    for (const auto& line : lines) {
        if (line["kind"] == "ad_request" && line.value("network", "") == "AdMob" && requested < 0)
            requested = line["real"].get<double>();
        if (line["kind"] == "hidden" && line["object"] == "HUD/RacePanel") released = line["real"].get<double>();
    }
    ASSERT_GE(requested, 0.0);
    ASSERT_GE(released, 0.0);
    // Both times are real time, which runs on during the ad. Had the countdown continued beneath
    // it, the gap would be about 5 seconds instead of more than 10.
    EXPECT_GT(released - requested, 5.0 + 5.0) << "the 5 s ad and the 5 s left of the countdown, one after the other";
}

// A swipe up made only after the beast has run into the rock still takes it over: the beast climbs
// the rock's face and over its edge, and the race goes on to be won, one hit down.
TEST(LateSwipe, TakesTheBeastOverTheRockItHasRunInto) {
    // The swipe is sent only once the hit effect is shown, which makes it late by construction.
    // Its y goes from 200 to 420, which is upwards here. Four collisions lose a race, so one hit
    // leaves 4 - 1 = 3 on the counter.
    const std::string script = kRaceStartLines + strokeLines(30, 0.12) +
                               "wait until shown HUD/HitEffect\nswipe 640 200 640 420\n" + strokeLines(80, 0.12) +
                               "wait until shown Popups/SuccessPanel\nexpect text HUD/SwimPanel/Hits/Count Hits left: 3\n";
    TempFolder data;
    const auto result = finwhirl({"run", "--scene", "MainScene", "--quiet", "--seconds", "120", "--script",
                                  data.write("late.txt", script).string(), "--data-dir", data.path().string()});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
}

TEST_F(EndToEnd, RunsWithTheSameInputsPlayTheSame) {
    // The second run needs a folder of its own: on the shared one it would start with the first
    // run's coins and progress and play differently.
    const TempFolder other;
    const auto first = autoplay();
    const auto second = autoplay(other);
    // Two empty traces would compare equal, so an empty one is ruled out first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace

// The example scripts the README points to keep working on the bundled content.
TEST(ExampleScripts, RunToTheirEndOnTheBundledContent) {
    // The examples folder lies beside the content folder, not inside it.
    const std::filesystem::path examples =
        std::filesystem::path(BundledContent::folder()).parent_path() / "examples";
    ASSERT_TRUE(std::filesystem::exists(examples));
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (!entry.is_regular_file()) continue;  // examples/story starts at the main menu
        SCOPED_TRACE(entry.path().string());
        // A new data folder for each script keeps one script's settings and progress from reaching
        // the next.
        TempFolder data;
        const auto result = finwhirl({"run", "--scene", "MainScene", "--quiet", "--script",
                                      entry.path().string(), "--data-dir", data.path().string()});
        EXPECT_EQ(result.status, 0) << result.err;
    }
}
