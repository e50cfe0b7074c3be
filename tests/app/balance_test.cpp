/*
 * Races the autoplay bot over the bundled levels and checks the results at three depths: the
 * sweep's summaries and raw races, the report's list of problems, and the whole command with the
 * files it writes. Tests that call the sweep share one loaded content library, while the command
 * test starts from arguments alone. Expected level numbers are mostly read from the level data
 * itself, so the difficulty test follows the data when levels are added. Outcomes and times are
 * compared directly, which rests on a race coming out the same on whatever number of threads it is
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_fixture.h"
#include "balance_report.h"
#include "balance_sweep.h"
#include "bundled_content.h"
#include "game_types.h"
#include "platform/content/content_library.h"

// `finwhirl balance` on the bundled race levels: the bot's races, the per-level summary and the files.
namespace {

using app_test::finwhirl;
using app_test::TempFolder;
using Outcome = RaceTrial::Outcome;

// Loaded on the first call and kept until the process ends, so the tests pay for loading once and
// the reference stays valid while worker threads read it.
const fw::ContentLibrary& bundled() {
    static const auto content = fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
    return *content;
}

// A file that cannot be opened gives an empty string rather than an error, so it shows up in the
// caller: a text check fails, or the JSON parser in dataLevels throws.
std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The race level numbers of the bundled level data, in order.
std::vector<int> dataLevels() {
    std::vector<int> numbers;
    const auto data = nlohmann::json::parse(read(std::filesystem::path(BundledContent::folder()) / "levels/race_levels.json"));
    for (const auto& level : data["levels"]) numbers.push_back(level["number"].get<int>());
    return numbers;
}

TEST(Balance, TheBriskBotWinsLevelOneTheSlowOneLosesToARivalAndTheNonSwimmerToCollisions) {
    BalanceSweep::Options options;
    options.levels = {1};
    // The brisk bot taps every 0.12 s and the slow one every 3 s. The race without swipes is part
    // of each level's summary and needs no option here.
    options.intervals = {0.12, 3.0};
    options.jobs = 3;
    const auto levels = BalanceSweep::run(bundled(), options).levels;
    ASSERT_EQ(levels.size(), 1u);
    const BalanceSweep::LevelSummary& level = levels[0];
    EXPECT_EQ(level.brisk.outcome, Outcome::Won);
    ASSERT_TRUE(level.brisk.finishTime);
    EXPECT_EQ(level.slow.outcome, Outcome::Lost);
    EXPECT_EQ(level.slow.lossReason, "a rival crossed first");
    EXPECT_EQ(level.neverSwiping.outcome, Outcome::Lost);
    EXPECT_EQ(level.neverSwiping.lossReason, "four collisions");
    EXPECT_EQ(level.neverSwiping.hits, 4);
    ASSERT_TRUE(level.slowestWin);
    // With two intervals tried and the 3 s one losing, 0.12 is the only value the slowest win can
    // have.
    EXPECT_DOUBLE_EQ(*level.slowestWin, 0.12);
    // Both are optional, and the ASSERT leaves the test before an empty one would be dereferenced
    // below.
    ASSERT_TRUE(level.rivalTime && level.margin);
    // The margin is the rival's time less the brisk bot's, so a positive one means the bot crossed
    // first.
    EXPECT_NEAR(*level.margin, *level.rivalTime - *level.brisk.finishTime, 1e-9);
    EXPECT_GT(*level.margin, 0.0);
}

TEST(Balance, RacesOnManyThreadsComeOutAsOnOne) {
    std::vector<RaceTrial::Setup> setups;
    for (int level : {1, 5}) {
        // Two levels at three intervals make six races, more than the four threads below, so at
        // least one thread has to take a second race.
        for (double interval : {0.12, 0.8, 1.4}) setups.push_back({level, interval, true, false});
    }
    const auto alone = BalanceSweep::play(bundled(), setups, 1);
    const auto together = BalanceSweep::play(bundled(), setups, 4);
    ASSERT_EQ(alone.size(), together.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(i);
        // Results have to come back in the order of the setups, whichever thread finishes first.
        EXPECT_EQ(together[i].setup.level, setups[i].level);
        EXPECT_EQ(together[i].outcome, alone[i].outcome);
        // Compared without a tolerance, since a race must not depend on its thread at all. The
        // times are optional, and two empty ones count as equal, so a race the bot does not finish
        // can be compared as well.
        EXPECT_EQ(together[i].finishTime, alone[i].finishTime);
        EXPECT_EQ(together[i].rivalTime, alone[i].rivalTime);
        EXPECT_EQ(together[i].hits, alone[i].hits);
    }
}

TEST(Balance, TheCommandPrintsTheTableAndWritesItsCsvAndChart) {
    const TempFolder folder;
    const auto csv = folder.path() / "balance.csv";
    const auto svg = folder.path() / "balance.svg";
    const auto result = finwhirl({"balance", "--levels", "1", "2", "--intervals", "0.12", "3", "--jobs", "4",
                                  "--csv", csv.string(), "--svg", svg.string(), "--check"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("slowest win"), std::string::npos) << result.out;
    const std::string table = read(csv);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(table.rfind("level,slowest_winning_interval_s,taps_per_s,margin_s,finish_s,", 0), 0u) << table;
    // 8.33 is 1 / 0.12, the taps per second, to two decimals. The leading line break ties the
    // match to the start of a row, so level 1 is not found inside a number such as 11.
    EXPECT_NE(table.find("\n1,0.12,8.33,"), std::string::npos) << table;
    EXPECT_NE(table.find("\n2,0.12,8.33,"), std::string::npos) << table;
    const std::string chart = read(svg);
    EXPECT_EQ(chart.rfind("<svg", 0), 0u);
    EXPECT_GT(std::count(chart.begin(), chart.end(), '\n'), 5);
    EXPECT_NE(chart.find("<polyline"), std::string::npos);

    // The parent folders do not exist, so the file cannot be opened. One level at one interval is
    // enough to get as far as writing.
    const auto unwritable = finwhirl({"balance", "--levels", "1", "--intervals", "3", "--jobs", "2", "--csv",
                                      (folder.path() / "no" / "such" / "folder.csv").string()});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;

    const std::vector<int> numbers = dataLevels();
    // One past the last number in the data, so it stays an unknown level when levels are added at
    // the end.
    const std::string missing = std::to_string(numbers.back() + 1);
    std::string listed;
    for (int number : numbers) listed += (listed.empty() ? "" : " ") + std::to_string(number);
    const auto unknown = finwhirl({"balance", "--levels", missing});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("MainScene has no level " + missing + " (its levels: " + listed + ")"),
              std::string::npos)
        << unknown.err;
}

// The bundled levels' difficulty curve: every level asks for a faster steady rhythm than the one before,
// from one tap a second or slower at level 1 to three taps a second at the last; the brisk bot wins each
// level, a slow one loses it, and from level 4 on a bot that never swipes is stopped by collisions.
TEST(Balance, TheBundledLevelsGetHarderLevelByLevel) {
    BalanceSweep::Options options;
    // The slowest win is always one of these values, so the strict comparison below needs
    // neighbouring levels to differ by a whole step. Two levels whose true limits both lie between
    // 0.8 and 0.9 would both report 0.8 and fail; retuning a level may call for a finer list.
    options.intervals = {0.12, 0.3, 0.33, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.4, 1.6, 2.0};
    // The standard library may report 0 when it does not know the number of threads; the clamp
    // turns that into 2, and caps a 16-thread machine at 6.
    options.jobs = std::clamp(std::thread::hardware_concurrency(), 2u, 6u);
    const auto levels = BalanceSweep::run(bundled(), options).levels;
    const std::vector<int> numbers = dataLevels();
    ASSERT_EQ(levels.size(), numbers.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const BalanceSweep::LevelSummary& level = levels[i];
        SCOPED_TRACE("level " + std::to_string(level.level));
        EXPECT_EQ(level.level, numbers[i]);
        EXPECT_EQ(level.brisk.outcome, Outcome::Won);
        EXPECT_EQ(level.slow.outcome, Outcome::Lost);
        ASSERT_TRUE(level.slowestWin);
        if (i > 0 && levels[i - 1].slowestWin) {
            EXPECT_LT(*level.slowestWin, *levels[i - 1].slowestWin);
        }
        if (level.level >= 4) {
            EXPECT_EQ(level.neverSwiping.outcome, Outcome::Lost);
            EXPECT_EQ(level.neverSwiping.lossReason, "four collisions");
        }
    }
    ASSERT_TRUE(levels.front().slowestWin && levels.back().slowestWin);
    EXPECT_GE(*levels.front().slowestWin, 1.0);
    // The bound is about 0.343, so of the intervals tried 0.33 and faster pass and 0.4 does not.
    EXPECT_LE(*levels.back().slowestWin, 1.0 / 3.0 + 0.01);  // three taps a second
}

// The summaries are filled in by hand, so no race is run and the report's judgement is tested
// alone.
TEST(Balance, TheCheckNamesALevelTheBriskBotCannotWinOrTheSlowOneCannotLose) {
    BalanceSweep::Options options;
    options.intervals = {0.12, 3.0};
    BalanceSweep::LevelSummary unwinnable;
    unwinnable.level = 4;
    unwinnable.brisk.outcome = Outcome::Lost;
    unwinnable.brisk.lossReason = "the clock";
    unwinnable.slow.outcome = Outcome::Lost;
    BalanceSweep::LevelSummary unlosable;
    unlosable.level = 5;
    unlosable.brisk.outcome = Outcome::Won;
    unlosable.brisk.finishTime = 30.0;
    unlosable.slow.setup.tapInterval = 3.0;
    unlosable.slow.outcome = Outcome::Won;
    unlosable.slow.finishTime = 50.0;
    const std::vector<BalanceSweep::LevelSummary> levels = {unwinnable, unlosable};
    // One line for each broken rule, in level order. Level 4's slow loss and level 5's brisk win
    // are as they should be and add nothing. Finish times are written with one decimal, 50.0,
    // intervals without needless zeros, 3.
    EXPECT_EQ(BalanceReport(levels, options).problems(),
              (std::vector<std::string>{"level 4: the brisk bot (0.12 s) does not win: lost: the clock",
                                        "level 5: the slow bot (3 s) does not lose: won in 50.0 s"}));
}

}  // namespace
