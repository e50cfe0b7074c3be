#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_fixture.h"

// Each story level played from a fresh install through the main menu's Story button to its success
// pop-up and Next: by the script lines in examples/story alone (presses and joystick walks), and by
// the bot once those lines have chosen the level.
namespace {

using app_test::finwhirl;
using app_test::readTrace;
using app_test::TempFolder;

struct StoryRun {
    std::string script;
    std::string level;                // its level object in the story scene
    std::vector<std::string> played;  // states the character played on the way
    std::vector<std::string> shown;   // objects the jobs showed: in-hand copies, items put back, switched
};

const StoryRun kRuns[] = {
    {"warehouse.txt",
     "Levels/Warehouse",
     {"PickLow", "PickFront", "PushButton"},
     {"Walker/Held/Crate", "Walker/Held/Barrel", "Levels/Warehouse/Items/Crate",
      "Levels/Warehouse/Items/Barrel", "Levels/Warehouse/Scenery/Lamp"}},
    {"yard.txt", "Levels/Yard", {"Wave", "PickBothHands"}, {"Walker/Held/Parcel"}},
};

const std::filesystem::path& storyExamples() {
    static const std::filesystem::path folder =
        std::filesystem::path(FINWHIRL_CONTENT_DIR).parent_path() / "examples" / "story";
    return folder;
}

// The lines of a story script up to the story scene's arrival: the menu presses that choose the level.
std::string menuLines(const std::string& script) {
    std::ifstream in(storyExamples() / script);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        kept += line + "\n";
        if (line == "wait until scene StoryScene") break;
    }
    return kept;
}

// The lines of a story script up to and including the first line that starts with `last`.
std::string linesThrough(const std::string& script, const std::string& last) {
    std::ifstream in(storyExamples() / script);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        kept += line + "\n";
        if (line.starts_with(last)) return kept;
    }
    ADD_FAILURE() << script << " has no line " << last;
    return kept;
}

bool shown(const std::vector<nlohmann::json>& trace, const std::string& object) {
    return std::any_of(trace.begin(), trace.end(), [&](const nlohmann::json& line) {
        return line["kind"] == "shown" && line["object"] == object;
    });
}

bool played(const std::vector<nlohmann::json>& trace, const std::string& state) {
    return std::any_of(trace.begin(), trace.end(), [&](const nlohmann::json& line) {
        return line["kind"] == "animation" && line["object"] == "Walker" && line["state"] == state;
    });
}

TEST(StoryLevels, EachIsPlayedFromTheMainMenuToItsSuccessByScriptLinesOrByTheBot) {
    for (const StoryRun& run : kRuns) {
        for (const bool bot : {false, true}) {
            SCOPED_TRACE(run.script + (bot ? " with the bot" : ""));
            TempFolder data;
            const std::filesystem::path trace = data.path() / "trace.jsonl";
            const std::filesystem::path script =
                bot ? data.write("choose.txt", menuLines(run.script)) : storyExamples() / run.script;
            std::vector<std::string> arguments = {"run",           "--quiet",     "--script",
                                                  script.string(), "--data-dir",  data.path().string(),
                                                  "--trace",       trace.string()};
            if (bot) arguments.push_back("--autoplay");
            const auto result = finwhirl(arguments);
            ASSERT_EQ(result.status, 0) << result.err;
            const auto lines = readTrace(trace);
            EXPECT_TRUE(shown(lines, run.level));
            EXPECT_TRUE(shown(lines, "Popups/SuccessPanel"));
            for (const std::string& state : run.played) EXPECT_TRUE(played(lines, state)) << state;
            for (const std::string& object : run.shown) EXPECT_TRUE(shown(lines, object)) << object;

            const auto settings = finwhirl({"settings", "--data-dir", data.path().string()});
            EXPECT_NE(settings.out.find("TotalScore = 1000"), std::string::npos) << settings.out;
            EXPECT_EQ(settings.out.find("SavedQuest"), std::string::npos)
                << "the races stay locked as they were";
        }
    }
}

// A stage the player steps out of and back into while its completion is pending completes once: the
// next stage is shown and waits for its own task.
TEST(StoryLevels, SteppingOutOfAndBackIntoAStageSkipsNoStage) {
    const struct {
        const char* name;
        std::string lines;
    } cases[] = {
        {"the warehouse's light switch",
         linesThrough("warehouse.txt", "wait until shown Levels/Warehouse/LightsOn/Switch") +
             "walk to Levels/Warehouse/LightsOn/Switch\nwalk to Levels/Warehouse/PlayerPosition\n"
             "walk to Levels/Warehouse/LightsOn/Switch\nwait until shown HUD/PickButton\npress HUD/PickButton\n"
             "wait until shown Levels/Warehouse/Console\nwait 10\nexpect hidden Popups/SuccessPanel\n"
             "walk to Levels/Warehouse/Console/Console\nwait until shown HUD/PickButton\npress HUD/PickButton\n"
             "wait until shown Popups/SuccessPanel\n"},
        {"the yard's gate",
         linesThrough("yard.txt", "walk to Levels/Yard/ToTheGate/Gate") +
             // Back out and in again before the stage goes, 1 s after the first entry.
             "stick 0 -1\nwait 0.45\nstick 0 1\nwait 0.25\nstick 0 0\nwait 2\nexpect shown Levels/Yard/Wave\n"
             "wait 3\nexpect shown Levels/Yard/Wave\nexpect hidden Levels/Yard/LoadParcel\n"},
        {"the yard's conversation",
         linesThrough("yard.txt", "press HUD/TalkButton") +
             "walk to Levels/Yard/PlayerPosition\nwalk to Levels/Yard/Gatekeeper/Spot\n"
             "expect hidden HUD/TalkButton\nwait until shown HUD/TalkButton\npress HUD/TalkButton\n"
             "wait until shown HUD/TalkButton\npress HUD/TalkButton\nwait until shown Levels/Yard/ToTheGate\n"
             "wait 3\nexpect shown Levels/Yard/ToTheGate\nexpect hidden Levels/Yard/Wave\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        const std::filesystem::path script = data.write("again.txt", c.lines);
        const auto result = finwhirl({"run", "--script", script.string(), "--data-dir", data.path().string()});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
    }
}

// The walking joystick belongs to the story levels; a race is swum with taps and never shows it.
TEST(StoryLevels, TheJoystickShowsInAStoryLevelAndNeverInARace) {
    const struct {
        const char* name;
        std::string scene;  // empty: from launch
        std::string lines;
    } cases[] = {
        {"race", "MainScene",
         "expect hidden HUD/Joystick\nwait until shown Popups/StartPanel\nwait 1.5\npress "
         "Popups/StartPanel/Go\n"
         "wait until hidden HUD/RacePanel\nexpect shown HUD/SwimPanel\nexpect hidden HUD/Joystick\n"},
        {"story", "", menuLines("warehouse.txt") + "wait 3\nexpect shown HUD/Joystick\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        const std::filesystem::path script = data.write("joystick.txt", c.lines);
        std::vector<std::string> arguments = {"run",           "--quiet",    "--script",
                                              script.string(), "--data-dir", data.path().string()};
        if (!c.scene.empty()) arguments.insert(arguments.end(), {"--scene", c.scene});
        const auto result = finwhirl(arguments);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
    }
}

}  // namespace
