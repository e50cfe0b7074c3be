/*
 * Runs the program with a chosen level and compares its printed progress and its stored settings
 * with what a start from the game's selects gives. Race level numbers are read from the bundled
 * data, so adding a race level needs no change here, while the story numbers are written out. Each
 * successful start gets its own data folder, so its settings come from that run alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_fixture.h"
#include "bundled_content.h"

// `run --level N`: the run starts at level N the way the game's own selects start it, with the saved
// unlocks left alone; a number the content has no level for is refused with the levels it has.
namespace {

using app_test::finwhirl;
using app_test::TempFolder;

// Returns the numbers in file order. The tests take back() as the highest number, so the data must
// hold at least one level and list them in rising order.
std::vector<int> dataRaceLevels() {
    std::ifstream in(std::filesystem::path(BundledContent::folder()) / "levels/race_levels.json");
    const nlohmann::json data = nlohmann::json::parse(in);
    std::vector<int> numbers;
    for (const auto& level : data["levels"]) numbers.push_back(level["number"].get<int>());
    return numbers;
}

TEST(LevelStart, RunStartsAtTheLevelAsTheSelectsStartIt) {
    const int lastRace = dataRaceLevels().back();
    const struct {
        int level;
        std::vector<std::string> printed;  // in this order
        bool throughLoading;
    } cases[] = {
        {lastRace,
         {"Scene \"Loading\" loaded", "Scene \"MainScene\" loaded", "Level " + std::to_string(lastRace) + " begins"},
         true},
        {1001, {"Scene \"StoryScene\" loaded", "Level 1001 begins (Warehouse)"}, false},
    };
    // The race level is reached through the Loading scene, the story level directly; both ways
    // must end with the level's own "begins" line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        TempFolder data;
        const auto ran = finwhirl({"run", "--level", std::to_string(c.level), "--seconds", "1", "--data-dir",
                                   data.path().string()});
        ASSERT_EQ(ran.status, 0) << ran.err;
        std::size_t at = 0;
        for (const std::string& line : c.printed) {
            // Each search starts where the last text was found, so texts that are all printed but
            // in the wrong order still fail.
            at = ran.out.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << " in\n" << ran.out;
        }
        EXPECT_EQ(ran.out.find("Scene \"Loading\" loaded") != std::string::npos, c.throughLoading) << ran.out;
        const auto stored = finwhirl({"settings", "--data-dir", data.path().string()}).out;
        // The setting counts from zero: level 1001 is stored as 1000. The line break ends the
        // number, so "Level = 1" cannot match "Level = 12".
        EXPECT_NE(stored.find("Level = " + std::to_string(c.level - 1) + "\n"), std::string::npos) << stored;
        EXPECT_EQ(stored.find("SavedQuest"), std::string::npos) << "the unlocks stay as saved";
    }
}

TEST(LevelStart, ALevelTheContentLacksIsRefusedWithTheLevelsItHas) {
    std::string listed;
    // Joins the numbers with single spaces, as the refusal prints them: 1, 2 and 3 would give "1 2
    // 3".
    for (int number : dataRaceLevels()) listed += (listed.empty() ? "" : " ") + std::to_string(number);
    // One past the last number is missing whatever the data holds, as long as the list rises.
    const std::string missing = std::to_string(dataRaceLevels().back() + 1);
    TempFolder data;
    const auto ran = finwhirl({"run", "--level", missing, "--data-dir", data.path().string()});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("MainScene has no level " + missing + " (its levels: " + listed + ")"), std::string::npos)
        << ran.err;
    // A number in the story range is refused by StoryScene with its own list, not by the race
    // scene.
    const auto story = finwhirl({"run", "--level", "1009", "--data-dir", data.path().string()});
    EXPECT_EQ(story.status, 1);
    EXPECT_NE(story.err.find("StoryScene has no level 1009 (its levels: 1001 1002 1003)"), std::string::npos)
        << story.err;
}

}  // namespace
