#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "app_fixture.h"
#include "autoplay_bot.h"
#include "game_session.h"
#include "game_types.h"
#include "levelflow/interaction_game_manager.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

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

// A patrolling townsperson answers a script's calls to its public operations: whether it patrols, the
// way left to walk, and a destination with a stopping distance, which ends the patrol.
TEST(HarbourLevel, ATownspersonsOperationsAreCallableFromARunScript) {
    TempFolder data;
    ASSERT_EQ(finwhirl({"settings", "--data-dir", data.path().string(), "set", "Level", "12"}).status, 0);
    const std::string stroller = "Levels/Harbour/Scenery/Square/Stroller HumanAIMovement ";
    const std::filesystem::path script = data.write(
        "stroller.txt", "wait 1\ncall " + stroller + "Petrolling\ncall " + stroller + "RemainingDistance\n" +
                            "call " + stroller + "setDestination \"Levels/Harbour/Scenery/Square/NorthSeat\" 1.5\n" +
                            "call " + stroller + "Petrolling\n");
    const auto result = finwhirl({"run", "--scene", "StoryScene", "--script", script.string(), "--data-dir",
                                  data.path().string()});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto answer = [&](int line) {
        const std::string head = "Script line " + std::to_string(line) + ": ";
        const std::size_t at = result.out.find(head);
        return at == std::string::npos ? std::string("(no line)")
                                       : result.out.substr(at, result.out.find('\n', at) - at);
    };
    EXPECT_NE(answer(2).find("-> true"), std::string::npos) << answer(2);
    const std::size_t arrow = answer(3).find("-> ");
    ASSERT_NE(arrow, std::string::npos) << answer(3);
    EXPECT_GT(std::stod(answer(3).substr(arrow + 3)), 0.0) << answer(3);
    EXPECT_EQ(answer(4).find("FAILED"), std::string::npos) << answer(4);
    EXPECT_NE(answer(5).find("-> false"), std::string::npos) << answer(5);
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

void botDrivesTheHarbour(float parkedHeading);

// The bot plays the harbour from the level's start: it walks to the car, drives to each stop with the
// arrow keys, gets out at the post office and in again, and reaches the quay; also with the car parked
// facing away across the road, so that it has to steer round first.
TEST(HarbourLevel, TheBotDrivesItToItsSuccess) {
    for (const float parkedHeading : {0.0f, 100.0f}) {
        SCOPED_TRACE(parkedHeading);
        botDrivesTheHarbour(parkedHeading);
    }
}

void botDrivesTheHarbour(float parkedHeading) {
    const auto content = fw::ContentLibrary::load(FINWHIRL_CONTENT_DIR, gameTypes());
    GameSession session(*content, fw::SettingsStore::inMemory(), 60.0f);
    session.world().settings().setInt("Level", 12);
    ASSERT_FALSE(session.enter("StoryScene").has_value());
    fw::GameObject* parking = session.world().findPath("Levels/Harbour/DriveToHarbour/StartPoint");
    ASSERT_NE(parking, nullptr);
    parking->transform.setEulerAngles({0.0f, parkedHeading, 0.0f});
    session.step();
    const fw::GameObject* car = session.world().findPath("Levels/Harbour/Scenery/Car");
    const glm::vec3 parkedFacing(std::sin(glm::radians(parkedHeading)), 0.0f,
                                 std::cos(glm::radians(parkedHeading)));
    ASSERT_GT(glm::dot(car->transform.forward(), parkedFacing), 0.999f) << "parked as the start point says";
    std::vector<std::string> said;
    AutoplayBot bot(session.world(), AutoplayBot::Settings{},
                    [&](const std::string& line) { said.push_back(line); });
    const auto succeeded = [&] {
        const InteractionGameManager* manager = InteractionGameManager::instance.get();
        return manager && manager->successPanel && manager->successPanel->activeSelf();
    };
    while (!succeeded() && session.runTime() < 120.0) {
        bot.beforeFrame(session.runTime());
        session.step();
    }
    std::string story;
    for (const std::string& line : said) story += "\n  " + line;
    ASSERT_TRUE(succeeded()) << "the bot did:" << story;
    const auto count = [&](const std::string& start) {
        return std::count_if(said.begin(), said.end(),
                             [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(count("gets in the vehicle"), 2) << story;
    EXPECT_EQ(count("gets out at the stop"), 1) << story;
}

}  // namespace
