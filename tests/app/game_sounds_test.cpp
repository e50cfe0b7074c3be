#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_fixture.h"
#include "bundled_content.h"

// What the player hears: every listed action and event has a clip of its own in the bundled content
// that is not silent, and played runs sound them where they happen.
namespace {

using app_test::finwhirl;
using app_test::kRaceStartLines;
using app_test::readFile;
using app_test::readTrace;
using app_test::strokeLines;
using app_test::TempFolder;

const std::filesystem::path kContent = BundledContent::folder();

struct Event {
    const char* what;
    const char* clip;
};

const Event kEvents[] = {
    {"a stroke of the left button", "stroke_left"},
    {"a stroke of the right button", "stroke_right"},
    {"a refused tap", "tap_refused"},
    {"a swipe", "swipe"},
    {"a leap", "leap"},
    {"a dive", "dive"},
    {"a collision", "hit"},
    {"a boost", "boost"},
    {"stamina running out", "stamina_empty"},
    {"a level tile", "tile"},
    {"a locked level tile", "tile_locked"},
    {"a purchase", "purchase"},
    {"a reward", "reward"},
    {"a footstep", "footstep"},
    {"picking up", "pick_up"},
    {"putting down", "drop"},
    {"a switch", "switch"},
    {"a console", "console"},
    {"a line of a conversation", "talk"},
    {"a car door", "car_door"},
    {"the engine", "engine_loop"},
    {"the tunnel", "tunnel"},
    {"the menus' music", "music_menu"},
    {"the races' music", "music_race"},
};

// The loudest sample of a 16-bit PCM WAV file, 0 to 1.
double peak(const std::string& wav) {
    constexpr std::size_t kHeader = 44;
    double loudest = 0;
    for (std::size_t i = kHeader; i + 1 < wav.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[i]) |
                                                      (static_cast<std::uint8_t>(wav[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(sample) / 32768.0);
    }
    return loudest;
}

// The clips sounded between two moments of game time, `after` included.
std::set<std::string> soundedBetween(const std::vector<nlohmann::json>& trace, double after, double before) {
    std::set<std::string> clips;
    for (const nlohmann::json& line : trace) {
        const double time = line["time"];
        if (line["kind"] == "sound" && time >= after - 1e-4 && time < before) clips.insert(line["clip"]);
    }
    return clips;
}

bool anyOf(const std::set<std::string>& clips, std::initializer_list<const char*> wanted) {
    return std::any_of(wanted.begin(), wanted.end(), [&](const char* clip) { return clips.count(clip) > 0; });
}

}  // namespace

TEST(GameSounds, EveryListedEventHasAnAudibleClipOfItsOwn) {
    std::set<std::string> files;
    for (const Event& event : kEvents) {
        SCOPED_TRACE(event.what);
        const std::string wav = readFile(kContent / "sounds" / (std::string(event.clip) + ".wav"));
        ASSERT_GT(wav.size(), 44u) << event.clip << " is missing";
        EXPECT_GT(peak(wav), 0.1) << event.clip << " is silent";
        EXPECT_TRUE(files.insert(wav).second) << event.clip << " sounds like another event";
    }
}

// A race played by script: W and Q strokes, a swipe the wrong way when its hint shows, then strokes on
// through the collisions that follow. Each key and swipe is heard within the frames the input takes,
// and every hit as it shows.
TEST(GameSounds, AScriptedRaceSoundsEveryTapSwipeAndCollisionInItsWindow) {
    const std::string script = kRaceStartLines + strokeLines(10) +
                               "wait until shown HUD/SwipeHint\nswipe 640 420 640 200\n" + strokeLines(30);
    TempFolder data;
    const auto trace = data.path() / "trace.jsonl";
    const auto result =
        finwhirl({"run", "--quiet", "--scene", "MainScene", "--data-dir", data.path().string(), "--script",
                  data.write("race.txt", script).string(), "--trace", trace.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = readTrace(trace);
    constexpr double kWindow = 0.1;  // a swipe is recognised a couple of frames after its drag starts
    int keys = 0, swipes = 0, hits = 0;
    for (const nlohmann::json& line : lines) {
        const double time = line["time"];
        const std::set<std::string> heard = soundedBetween(lines, time, time + kWindow);
        if (line["kind"] == "script" && line["command"].get<std::string>().starts_with("key ")) {
            ++keys;
            EXPECT_TRUE(anyOf(heard, {"stroke_left", "stroke_right", "tap_refused"})) << line.dump();
        } else if (line["kind"] == "script" && line["command"].get<std::string>().starts_with("swipe ")) {
            ++swipes;
            EXPECT_TRUE(anyOf(heard, {"swipe"})) << line.dump();
            EXPECT_TRUE(anyOf(heard, {"dive"})) << line.dump();
        } else if (line["kind"] == "shown" && line["object"] == "HUD/HitEffect") {
            ++hits;
            EXPECT_TRUE(anyOf(heard, {"hit"})) << line.dump();
        }
    }
    EXPECT_EQ(keys, 80);
    EXPECT_EQ(swipes, 1);
    EXPECT_GE(hits, 1) << "the wrong-way swipe runs the beast into the obstacle";
    const std::set<std::string> all = soundedBetween(lines, 0, 1e9);
    EXPECT_TRUE(all.count("stroke_left") && all.count("stroke_right")) << "both arms are heard";
    EXPECT_TRUE(all.count("music_race"));
}

// The story examples, played to their success: each sounds the events its level has.
TEST(GameSounds, TheStoryLevelsSoundTheirStepsJobsTalksAndVehicles) {
    const struct {
        const char* script;
        std::vector<std::string> clips;
    } runs[] = {
        {"warehouse.txt",
         {"music_menu", "tile", "music_race", "footstep", "pick_up", "drop", "switch", "console", "talk"}},
        {"yard.txt", {"footstep", "talk", "pick_up", "drop"}},
        {"harbour.txt", {"footstep", "car_door", "engine_loop", "tunnel"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.script);
        TempFolder data;
        const auto trace = data.path() / "trace.jsonl";
        const auto script = kContent.parent_path() / "examples" / "story" / run.script;
        const auto result = finwhirl({"run", "--quiet", "--script", script.string(), "--data-dir",
                                      data.path().string(), "--trace", trace.string()});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::set<std::string> heard = soundedBetween(readTrace(trace), 0, 1e9);
        for (const std::string& clip : run.clips) EXPECT_EQ(heard.count(clip), 1u) << clip;
    }
}
