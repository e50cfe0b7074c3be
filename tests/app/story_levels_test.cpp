#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_fixture.h"

// Each story level played from a fresh install through the main menu's Story button to its success
// pop-up and Next, driven only by the script lines in examples/story (presses and joystick walks).
namespace {

using app_test::finwhirl;
using app_test::readTrace;
using app_test::TempFolder;

struct StoryRun {
    std::string script;
    std::string level;                // its level object in the story scene
    std::vector<std::string> played;  // states the character played on the way
};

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

TEST(StoryLevels, EachIsPlayedFromTheMainMenuToItsSuccessByScriptLinesAlone) {
    const std::filesystem::path examples =
        std::filesystem::path(FINWHIRL_CONTENT_DIR).parent_path() / "examples" / "story";
    const StoryRun runs[] = {
        {"warehouse.txt", "Levels/Warehouse", {"PickLow", "PickFront", "PushButton"}},
        {"yard.txt", "Levels/Yard", {"Wave", "PickBothHands"}},
    };
    for (const StoryRun& run : runs) {
        SCOPED_TRACE(run.script);
        TempFolder data;
        const std::filesystem::path trace = data.path() / "trace.jsonl";
        const auto result = finwhirl({"run", "--quiet", "--script", (examples / run.script).string(),
                                      "--data-dir", data.path().string(), "--trace", trace.string()});
        ASSERT_EQ(result.status, 0) << result.err;
        const auto lines = readTrace(trace);
        EXPECT_TRUE(shown(lines, run.level));
        EXPECT_TRUE(shown(lines, "Popups/SuccessPanel"));
        for (const std::string& state : run.played) EXPECT_TRUE(played(lines, state)) << state;

        const auto settings = finwhirl({"settings", "--data-dir", data.path().string()});
        EXPECT_NE(settings.out.find("TotalScore = 1000"), std::string::npos) << settings.out;
        EXPECT_EQ(settings.out.find("SavedQuest"), std::string::npos) << "the races stay locked as they were";
    }
}

}  // namespace
