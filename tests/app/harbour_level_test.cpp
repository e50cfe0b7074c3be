#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "app_fixture.h"

// The harbour story level played from a fresh install to its success pop-up by the script lines of
// examples/story/harbour.txt alone: walk to the car, get in, drive through the two stops (getting out
// at the first), reach the quay. The trace shows the townsfolk, the cut scene and the switches on the way.
namespace {

using app_test::finwhirl;
using app_test::readTrace;
using app_test::TempFolder;

constexpr double kNever = std::numeric_limits<double>::infinity();

// Game time of the first trace line of a kind about an object (and, for animations, a state), from a
// given time on.
double firstTime(const std::vector<nlohmann::json>& trace, const std::string& kind, const std::string& object,
                 const std::string& state = "", double from = 0.0) {
    for (const nlohmann::json& line : trace) {
        if (line["kind"] != kind || line.value("object", "") != object) continue;
        if (line["time"].get<double>() < from) continue;
        if (!state.empty() && line.value("state", "") != state) continue;
        return line["time"].get<double>();
    }
    return kNever;
}

TEST(HarbourLevel, IsDrivenFromTheMainMenuToItsSuccessByScriptLinesAlone) {
    const std::filesystem::path script =
        std::filesystem::path(FINWHIRL_CONTENT_DIR).parent_path() / "examples" / "story" / "harbour.txt";
    TempFolder data;
    const std::filesystem::path tracePath = data.path() / "trace.jsonl";
    const auto result = finwhirl({"run", "--quiet", "--script", script.string(), "--data-dir",
                                  data.path().string(), "--trace", tracePath.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto trace = readTrace(tracePath);
    const std::string level = "Levels/Harbour/";
    const auto shown = [&](const std::string& object) { return firstTime(trace, "shown", object); };
    const auto hidden = [&](const std::string& object) { return firstTime(trace, "hidden", object); };

    // On foot: the gate's sign switches, the cut-scene camera takes over and gives the view back.
    const double cutScene = shown(level + "Scenery/CutScene/Camera");
    EXPECT_LT(shown(level + "Scenery/Gate/OpenSign"), cutScene);
    EXPECT_EQ(hidden("PlayerCamera"), cutScene);
    EXPECT_LT(cutScene, firstTime(trace, "shown", "PlayerCamera"));
    // Into the car, braked at the post office, out and in again, then the tunnel's fade and the quay.
    const double inCar = shown("HUD/CarPanel");
    EXPECT_LT(firstTime(trace, "shown", "PlayerCamera"), inCar);
    EXPECT_LT(inCar, hidden(level + "DriveToHarbour/PostOffice/Sparkles"));
    EXPECT_LT(hidden(level + "DriveToHarbour/PostOffice/Sparkles"), firstTime(trace, "shown", "Walker"));
    const double tunnel = shown("HUD/BlackScreen");
    EXPECT_LT(hidden(level + "DriveToHarbour/PostOffice"), tunnel);
    EXPECT_EQ(shown(level + "DriveToHarbour/Quay"), tunnel) << "the tunnel reveals the quay";
    EXPECT_LT(tunnel, hidden(level + "DriveToHarbour/Quay/Sparkles"));
    EXPECT_LT(hidden(level + "DriveToHarbour/Quay/Sparkles"), shown("Popups/SuccessPanel"));
    EXPECT_NE(shown("Popups/SuccessPanel"), kNever);

    // The townsfolk: sitting and sleeping from the start, sitting down and waking as walkers pass.
    const std::string square = level + "Scenery/Square/";
    EXPECT_NE(firstTime(trace, "animation", square + "Clerk", "OfficeSitting"), kNever);
    const double asleep = firstTime(trace, "animation", square + "Sleeper", "BenchLieDown");
    EXPECT_NE(asleep, kNever);
    EXPECT_NE(firstTime(trace, "animation", square + "Sleeper", "Idle", asleep), kNever) << "woken";
    EXPECT_NE(firstTime(trace, "animation", square + "Dockhand", "Enter"), kNever);
    EXPECT_NE(firstTime(trace, "animation", square + "Jogger", "Run"), kNever);
    EXPECT_NE(firstTime(trace, "animation", square + "Stroller", "Walk"), kNever);

    const auto settings = finwhirl({"settings", "--data-dir", data.path().string()});
    EXPECT_NE(settings.out.find("TotalScore = 1000"), std::string::npos) << settings.out;
}

}  // namespace
