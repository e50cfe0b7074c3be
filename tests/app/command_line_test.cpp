/*
 * Calls the command line with lists of arguments and checks its exit status, its two output
 * streams and the files it leaves. The fixture writes a small game of two scenes, and its run
 * helper starts that game with a settings folder of its own, often with a script to drive it. What
 * happened is then read from the trace, whose first line names the starting scene and whose last
 * gives the reason the run ended. Content is read afresh by each call, so a test changes scene
 * files first and runs afterwards. Tests of help, version and usage errors use no content folder
 * of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_fixture.h"
#include "bundled_content.h"
#include "game_types.h"
#include "run_script.h"
#include "mesa_kept_loaded.h"  // play opens an off-screen window
#include "platform/settings/settings_store.h"

// `finwhirl run`, `validate` and the command line itself, on a small content folder written here.
namespace {

using app_test::CliResult;
using app_test::finwhirl;
using app_test::readTrace;
using app_test::TempFolder;

// Order matters: without --scene a run begins at the first scene listed, so Start is the default
// and Next is loaded only when asked for.
constexpr const char* kBuild = R"({"scenes": [{"name": "Start", "file": "scenes/start.json"},
                                              {"name": "Next", "file": "scenes/next.json"}]})";

// A label, a button that relabels it, and a button that quits the game.
constexpr const char* kStartScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [{"type": "Text", "fields": {"text": "Hi"}}]},
    {"name": "Go", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Canvas/Label", "component": "Text", "operation": "setText", "arguments": ["Pressed"]}]}}]},
    {"name": "Leave", "components": [{"type": "PrivacyPolicy"}, {"type": "Button", "fields": {"onClick": [
      {"target": "Canvas/Leave", "component": "PrivacyPolicy", "operation": "Exit"}]}}]}
  ]}
]})";

constexpr const char* kNextScene = R"({"objects": [{"name": "Floor"}]})";

class CommandLineTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so scenes that one test overwrites are back in
    // place for the next.
    void SetUp() override {
        content.write("build.json", kBuild);
        content.write("scenes/start.json", kStartScene);
        content.write("scenes/next.json", kNextScene);
    }

    CliResult run(std::vector<std::string> extra) const {
        // Settings go to a folder of the test, so a run neither reads nor changes those of whoever
        // runs the tests.
        std::vector<std::string> arguments = {"run", "--content", content.path().string(), "--data-dir",
                                              data.path().string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return finwhirl(arguments);
    }

    // The name is fixed, which is why expected messages begin with "run.txt line". A second script
    // in the same test replaces the first, so the earlier run has to be over by then.
    std::string script(const std::string& text) const { return scripts.write("run.txt", text).string(); }
    std::filesystem::path tracePath() const { return scripts.path() / "trace.jsonl"; }

    // Three separate folders, so that a test can ask whether the data folder is still empty and
    // scripts do not lie among the content.
    TempFolder content;
    TempFolder data;
    TempFolder scripts;
};

TEST_F(CommandLineTest, AScriptDrivesTheRunAndTheTraceRecordsIt) {
    const auto result =
        run({"--script", script("at 0.5 press Canvas/Go\nwait until text Canvas/Label Pressed\nwait 0.25\n"),
             "--trace", tracePath().string()});
    ASSERT_EQ(result.status, 0) << result.err;

    const auto trace = readTrace(tracePath());
    ASSERT_FALSE(trace.empty());
    for (const auto& line : trace) {
        EXPECT_TRUE(line["time"].is_number() && line["frame"].is_number_integer() && line["kind"].is_string())
            << line.dump();
    }
    EXPECT_EQ(trace.front()["kind"], "scene_loaded");
    EXPECT_EQ(trace.front()["scene"], "Start");
    // Finds the first text change in the trace, which is the relabelling by the Go button.
    const auto relabel =
        std::find_if(trace.begin(), trace.end(), [](const auto& l) { return l["kind"] == "text"; });
    ASSERT_NE(relabel, trace.end());
    EXPECT_EQ((*relabel)["text"], "Pressed");
    // Pressed before the frame that starts at 0.5 s, when 30 frames of 1/60 s are done.
    EXPECT_EQ((*relabel)["frame"], 30);
    EXPECT_EQ(trace.back()["kind"], "run_ended");
    EXPECT_EQ(trace.back()["reason"], "the script ended");
    // Ends when the quarter second after the relabel is over: 15 frames on.
    EXPECT_EQ(trace.back()["frame"], 45);

    EXPECT_NE(result.out.find("Scene \"Start\" loaded"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Script line 1: at 0.5 press Canvas/Go"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("the script ended"), std::string::npos) << result.out;
    // Even a run that sets no setting leaves its settings file in the folder given by --data-dir.
    EXPECT_TRUE(std::filesystem::exists(data.path() / fw::SettingsStore::kFileName));
}

TEST_F(CommandLineTest, RunsForTheGivenSecondsAtTheGivenRate) {
    const auto result = run({"--seconds", "2", "--fps", "30", "--trace", tracePath().string(), "--quiet"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const auto trace = readTrace(tracePath());
    EXPECT_EQ(trace.back()["reason"], "time was up");
    // 2 s at 30 frames a second are 60 frames, and since each lasts exactly its share, the real
    // time comes to 2.0 as well.
    EXPECT_EQ(trace.back()["frame"], 60);
    EXPECT_DOUBLE_EQ(trace.back()["real"].get<double>(), 2.0);
}

TEST_F(CommandLineTest, TheTraceCanGoToStandardOutputAlone) {
    const auto result = run({"--seconds", "0.1", "--trace", "-"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // Progress lines would normally share this stream. The parser throws on a line that is not
        // JSON, so one stray progress line fails the test.
        EXPECT_TRUE(nlohmann::json::parse(line).is_object()) << line;
        ++count;
    }
    // The least a trace can hold here is the line for the loaded scene and the one for the end of
    // the run.
    EXPECT_GE(count, 2);
}

TEST_F(CommandLineTest, QuittingEndsTheRun) {
    const auto result =
        run({"--script", script("at 1 press Canvas/Leave\nwait 30\n"), "--trace", tracePath().string()});
    EXPECT_EQ(result.status, 0) << result.err;
    const auto trace = readTrace(tracePath());
    EXPECT_EQ(trace.back()["reason"], "the game quit");
    // The press comes at 1 s, and the limit leaves six frames of 1/60 s for the quit to take
    // effect.
    EXPECT_LT(trace.back()["real"].get<double>(), 1.1);
}

TEST_F(CommandLineTest, StartsAtASceneByNameOrByFile) {
    // The same scene by name, by its name in lower case, by its path within the content folder and
    // by its full path.
    const std::vector<std::string> scenes = {"Next", "next", "scenes/next.json",
                                             (content.path() / "scenes/next.json").string()};
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        const auto result = run({"--scene", scene, "--seconds", "0.1", "--trace", tracePath().string()});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(readTrace(tracePath()).front()["scene"], "Next");
    }
    const auto missing = run({"--scene", "Elsewhere", "--seconds", "0.1"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("\"Elsewhere\""), std::string::npos) << missing.err;
    // The error also lists the scenes the build does have, in build order.
    EXPECT_NE(missing.err.find("Start, Next"), std::string::npos) << missing.err;
}

TEST_F(CommandLineTest, StartsAtASceneFileOutsideTheBuildAndRefusesAFaultyOne) {
    const std::string own = scripts.write("my_corner.json", kNextScene).string();
    const auto result = run({"--scene", own, "--seconds", "0.1", "--trace", tracePath().string()});
    ASSERT_EQ(result.status, 0) << result.err;
    // A scene that is not in build.json has no name there and takes that of its file, without the
    // extension.
    EXPECT_EQ(readTrace(tracePath()).front()["scene"], "my_corner");

    const std::string broken =
        scripts.write("broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})")
            .string();
    const auto refused = run({"--scene", broken, "--seconds", "0.1"});
    EXPECT_EQ(refused.status, 1);
    // The fault is located by a JSON pointer: the type of the first component of the first object.
    EXPECT_NE(refused.err.find("/objects/0/components/0/type"), std::string::npos) << refused.err;
}

TEST_F(CommandLineTest, AFailedScriptActionFailsTheRunButPlayGoesOn) {
    // The first line fails at once for want of its object; the press at 0.5 s then has to show up
    // as a button line in the trace, which proves the script went on.
    const auto result = run({"--script", script("press Canvas/Nowhere\nat 0.5 press Canvas/Go\n"), "--trace",
                             tracePath().string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("line 1: no object Canvas/Nowhere"), std::string::npos) << result.err;
    const auto trace = readTrace(tracePath());
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const auto& l) { return l["kind"] == "button"; }));
}

TEST_F(CommandLineTest, AScriptStillWaitingWhenTheLongestRunIsOverFailsNamingItsLine) {
    // The awaited object never appears and no --seconds is given, so only the built-in limit can
    // end this run, the 1800 s its help speaks of.
    const auto result =
        run({"--script", script("press Canvas/Go\nwait until shown Canvas/Nowhere\n"), "--quiet"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("the script is still at line 2 (wait until shown Canvas/Nowhere)"),
              std::string::npos)
        << result.err;
}

TEST_F(CommandLineTest, ABadScriptStopsTheRunBeforeItStarts) {
    // The first line is sound and the fault is in the second, so the whole script has to be parsed
    // before any of it is carried out.
    const auto result =
        run({"--script", script("at 1 press Canvas/Go\nat 2 wiggle\n"), "--trace", tracePath().string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("run.txt line 2: unknown action \"wiggle\""), std::string::npos) << result.err;
    // Neither a trace nor a settings file may exist: the run must stop before it opens or writes
    // either.
    EXPECT_FALSE(std::filesystem::exists(tracePath()));
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

// A run checks the scenes it loads: a fault in a scene it never enters does not stop it, entering that
// scene stops the run with the fault's file and line.
TEST_F(CommandLineTest, ARunStopsAtTheFirstSceneWithFaults) {
    content.write("scenes/next.json",
                  R"({"objects": [{"name": "Floor", "components": [{"type": "Warp"}]}]})");
    // Starts at Start and never goes to Next, so the unknown component type is not met.
    const auto played = run({"--seconds", "0.5"});
    EXPECT_EQ(played.status, 0) << played.err;

    const auto refused = run({"--scene", "Next", "--seconds", "0.5"});
    EXPECT_EQ(refused.status, 1);
    // The 1 after the file name is the line of the fault; the column that follows is left open.
    EXPECT_NE(refused.err.find("cannot be loaded:\n  scenes/next.json:1:"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("\"Warp\""), std::string::npos) << refused.err;
}

TEST_F(CommandLineTest, ValidateNamesEveryFaultAndFailsOnAny) {
    // Passing first shows that the failures further down come from the two edits and not from the
    // fixture's own content.
    const auto sound = finwhirl({"validate", content.path().string()});
    EXPECT_EQ(sound.status, 0) << sound.out << sound.err;

    content.write("scenes/next.json",
                  R"({"objects": [{"name": "Floor", "components": [{"type": "Warp"}]}]})");
    // Cut off in the middle of the array, so this is a syntax error, while next.json parses and
    // only names an unknown type. Both have to be reported: the first fault must not end the
    // check. Faults found go to standard output.
    content.write("scenes/start.json", "{\"objects\": [");
    const auto broken = finwhirl({"validate", content.path().string()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("scenes/start.json"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("scenes/next.json"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("Warp"), std::string::npos) << broken.out;

    // This time the fault is in the scene the run starts with, so it cannot begin, and the message
    // goes to standard error.
    const auto refused = run({"--seconds", "1"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("scenes/start.json"), std::string::npos) << refused.err;

    EXPECT_EQ(finwhirl({"validate", (content.path() / "missing").string()}).status, 1);
    // Named by --content alone, the folder is the one checked, not the bundled content.
    const auto named = finwhirl({"validate", "--content", content.path().string()});
    EXPECT_EQ(named.status, 1);
    EXPECT_NE(named.out.find("scenes/start.json"), std::string::npos) << named.out;
}

TEST_F(CommandLineTest, ExpectationsFailTheRunWithTheirLineAndWhatWasFoundAndEndWithATally) {
    const auto result = run({"--quiet", "--script",
                             script("expect text Canvas/Label Hi\n"
                                    "expect text Canvas/Label Bye\n"
                                    "get Canvas/Label Text text\n"
                                    "call Canvas/Go Button press\n")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("run.txt line 2: expected Canvas/Label reading \"Bye\", but it reads \"Hi\""),
              std::string::npos)
        << result.err;
    // Values asked for are shown even without progress; the tally is the last line.
    EXPECT_EQ(result.out, "line 3: \"Hi\"\nline 4: true\n1 passed, 1 failed\n");
}

TEST_F(CommandLineTest, TheEndOfTheRunAndItsExitStatusAgree) {
    struct Case {
        const char* script;
        std::vector<std::string> extra;
        int status;
        const char* reason;
    };
    // With --seconds a run goes on after its script has ended, so the reason becomes the time.
    // When time runs out, a condition still waited for counts as a failure, but a plain wait does
    // not: "wait 5" cut off at 0.5 s gives status 0. In the last case the line after the press is
    // still carried out before the quit ends the run, and its failure decides the status.
    const Case cases[] = {
        {"press Canvas/Go\n", {}, 0, "the script ended"},
        {"press Canvas/Go\n", {"--seconds", "0.5"}, 0, "time was up"},
        {"expect hidden Canvas\n", {}, 1, "the script ended; the script failed: 1 line failed"},
        {"wait until shown Canvas/Nowhere\n",
         {"--seconds", "0.5"},
         1,
         "time was up; the script is still at line 1 (wait until shown Canvas/Nowhere): waiting for "
         "Canvas/Nowhere shown, but there is no object Canvas/Nowhere"},
        {"wait 5\n", {"--seconds", "0.5"}, 0, "time was up"},
        {"press Canvas/Leave\nexpect shown Canvas/Nowhere\n",
         {},
         1,
         "the game quit; the script failed: 1 line failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<std::string> arguments = {"--quiet", "--script", script(c.script), "--trace",
                                              tracePath().string()};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const auto result = run(arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(readTrace(tracePath()).back()["reason"], c.reason);
    }
}

TEST_F(CommandLineTest, ATraceThatCannotBeWrittenIsAnError) {
    // On Linux this device can be opened but every write to it fails for lack of space, so the
    // error arises while writing the trace, not when opening it. Other systems may not have it,
    // hence the skip.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const auto result = run({"--seconds", "0.5", "--quiet", "--trace", "/dev/full"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot write the trace /dev/full"), std::string::npos) << result.err;
}

TEST_F(CommandLineTest, StartingPastTheLaunchSceneSetsUpWhatLivesAcrossLoads) {
    // Start now holds one object that survives scene loads, Bridge, and one that does not, Menu. A
    // run that begins at Next must find the first and not the second.
    content.write("scenes/start.json", R"({"objects": [{"name": "Bridge", "components": [{"type": "Allads"}]},
                                                       {"name": "Menu"}]})");
    const auto result =
        run({"--scene", "Next", "--trace", tracePath().string(), "--quiet", "--script",
             script("wait 0.1\nexpect shown Bridge\nexpect hidden Menu\nexpect shown Floor\n")});
    EXPECT_EQ(result.status, 0) << result.err;
    const auto trace = readTrace(tracePath());
    // Start does its part without being traced as a loaded scene; the trace still opens with Next.
    EXPECT_EQ(trace.front()["scene"], "Next");
    // The bridge started in the first scene of the run, so the ad layer hears of it.
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const auto& line) {
        return line["kind"] == "ad_request" && line["type"] == "initialize";
    }));
}

TEST(CommandLine, SaysPlainlyWhatIsWrongWithTheCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    // Each case has a single fault, and the text is the part of the message that has to appear.
    // The command list is left open after settings, so the commands that follow it are not checked
    // here.
    const Case cases[] = {
        {{"fly"}, "unknown command \"fly\" (commands: run, play, shot, validate, settings"},
        {{"run", "--fps", "abc"}, "--fps: \"abc\" is not a number"},
        {{"run", "--fps", "2"}, "--fps: 2 is not from 3 to 1000"},
        {{"run", "--seconds", "-1"}, "--seconds: -1 is not 0 or more"},
        {{"run", "--tap-interval", "0"}, "--tap-interval: 0 is not above 0"},
        {{"run", "--data-dir", ""}, "--data-dir: an empty folder name is not a folder"},
        {{"settings", "--data-dir", ""}, "--data-dir: an empty folder name is not a folder"},
        {{"run", "--trace-every", "1"}, "--trace-every requires --trace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        const auto result = finwhirl(c.arguments);
        // Any failing status will do here; the exact one for usage errors is checked in
        // AUsageErrorIsOneLineWithStatusTwo.
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_LT(result.err.size(), 200u) << result.err;  // no 309-digit bounds
    }
    // The help has to state the limit that ends a run without --seconds, written as a plain whole
    // number.
    EXPECT_NE(finwhirl({"run", "--help"}).out.find("after 1800 s"), std::string::npos);
}

// The help names every line a script may hold and every key a key line takes, and each key it names
// is one a script line reads.
TEST(RunHelp, ListsEveryScriptLineAndEveryKey) {
    const auto help = finwhirl({"run", "--help"});
    ASSERT_EQ(help.status, 0);
    for (const char* line : {"press PATH", "call PATH TYPE OP", "get PATH TYPE FIELD", "tap X Y", "swipe X1 Y1 X2 Y2",
                             "key|hold|release KEY", "stick X Y", "walk to PATH", "wait SECONDS",
                             "wait until CONDITION", "expect CONDITION"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    const std::size_t keys = help.out.find("KEY: ");
    ASSERT_NE(keys, std::string::npos) << help.out;
    // Takes what follows "KEY: ", five characters long, up to the end of that line. With the label
    // at 100 and the line break at 140, that is 35 characters from 105.
    const std::string listed = help.out.substr(keys + 5, help.out.find('\n', keys) - keys - 5);
    std::stringstream names(listed);
    int count = 0;
    for (std::string name; std::getline(names, name, ',');) {
        // The list is split at commas, which leaves a space in front of each name but the first; a
        // key line needs the bare name.
        name.erase(0, name.find_first_not_of(' '));
        EXPECT_TRUE(RunScript::parse("key " + name, gameTypes()).ok()) << name;
        ++count;
    }
    for (const char* key : {"Escape", "Q", "W", "M", "A", "S", "D", "Space", "Return", "Left", "Right", "Up", "Down"})
        EXPECT_NE(listed.find(key), std::string::npos) << key;
    // The loop shows that each key in the help can be parsed; equal counts catch a key the parser
    // knows and the help leaves out.
    EXPECT_EQ(count, static_cast<int>(RunScript::keyNames().size()));
}

// Play opens the sound device unless muted; without a device to open it plays on in silence.
TEST_F(CommandLineTest, PlayOpensTheSoundDeviceUnlessMuted) {
    // The environment belongs to the whole process and these values outlast the test. The made-up
    // audio driver makes opening a sound device fail on any machine.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // the window, where there is no display
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> arguments = {
        "play", "--content", content.path().string(), "--data-dir", data.path().string(), "--seconds",
        "0.1",  "--quiet"};
    const CliResult heard = finwhirl(arguments);
    arguments.push_back("--mute");
    const CliResult muted = finwhirl(arguments);
    // Replaces the made-up driver with SDL's silent one, so later tests in this process do not
    // inherit the failure.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(heard.status, 0);
    // A missing device is reported but is no error: the status stays 0.
    EXPECT_NE(heard.err.find("no sound device"), std::string::npos) << heard.err;
    EXPECT_EQ(muted.status, 0);
    // An empty error stream shows that a muted play does not even try to open the device, as the
    // made-up driver was still set.
    EXPECT_EQ(muted.err, "");
}

TEST(CommandLine, AsksForACommandAndExplainsPlay) {
    const auto help = finwhirl({"play", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("in a window"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--fullscreen"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("wait until"), std::string::npos) << help.out;
    // No height in two forms, a zero width, a well-formed size with too small a width, a third
    // number and no number at all. Each is refused as a usage error, with status 2.
    for (const char* size : {"1280", "1280x", "0x720", "12x720", "1280x720x3", "wide"})
        EXPECT_EQ(finwhirl({"shot", "--size", size, "--out", "x.png"}).status, 2) << size;
}

// A usage error is one line that names what is wrong and points at the help of the command it is in,
// with exit status 2 (the status command-line tools give a usage error).
TEST(CommandLine, AUsageErrorIsOneLineWithStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        const char* named;  // the fault, as the line names it
        const char* help;   // the help it points at
    };
    // An empty command line counts as a usage error too. The help pointed at is that of the
    // innermost command reached, so "settings set" without a value leads to the help of set, not
    // of settings.
    const Case cases[] = {
        {{}, "give a command: run, play", "finwhirl --help"},
        {{"fly"}, "unknown command \"fly\"", "finwhirl --help"},
        {{"--bogus"}, "--bogus", "finwhirl --help"},
        {{"run", "--bogus"}, "--bogus", "finwhirl run --help"},
        {{"run", "--fps", "0"}, "0 is not from 3 to 1000", "finwhirl run --help"},
        {{"balance", "--jobs", "many"}, "\"many\" is not a whole number", "finwhirl balance --help"},
        {{"balance", "--jobs", "1.5"}, "\"1.5\" is not a whole number", "finwhirl balance --help"},
        {{"balance", "--levels", "1", "99999999999"}, "--levels: 99999999999 is not from 1 to 2147483647",
         "finwhirl balance --help"},
        // Past what the option holds: named as a value out of range, not as a failed conversion.
        {{"run", "--level", "99999999999"}, "--level: 99999999999 is not from 1 to 2147483647",
         "finwhirl run --help"},
        {{"play", "--level", "99999999999999999999999"}, "99999999999999999999999 is not from 1 to",
         "finwhirl play --help"},
        {{"run", "--level", "0"}, "--level: 0 is not from 1 to 2147483647", "finwhirl run --help"},
        {{"run", "--level", "2.5"}, "--level: \"2.5\" is not a whole number", "finwhirl run --help"},
        {{"shot"}, "--out", "finwhirl shot --help"},
        {{"settings", "set", "Level"}, "value", "finwhirl settings set --help"},
    };
    for (const Case& c : cases) {
        const auto result = finwhirl(c.arguments);
        SCOPED_TRACE(result.err);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // Exactly one line break, and the pointer to the help below is matched together with its
        // own, so the pointer has to close the line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_NE(result.err.find(c.named), std::string::npos);
        EXPECT_NE(result.err.find(std::string("(see '") + c.help + "')\n"), std::string::npos);
        EXPECT_EQ(result.err.find("Could not convert"), std::string::npos);
    }
}

TEST(CommandLine, PrintsItsVersion) {
    const auto version = finwhirl({"--version"});
    EXPECT_EQ(version.status, 0);
    // The output must begin with the program's name; the version after it is left open, so a new
    // release does not break the test.
    EXPECT_EQ(version.out.rfind("finwhirl ", 0), 0u) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;
}

// Help says what an option does and what its default means, not how the library or the build spelled
// it: no "{false}" after a flag, no absolute path of the tree the program was built in.
TEST(CommandLine, HelpShowsNeitherLibraryMarksNorBuildPaths) {
    // The bundled content lies directly in the source tree, so the parent of its folder is the
    // path that must not show up.
    const std::string tree = std::filesystem::path(BundledContent::folder()).parent_path().string();
    for (const char* command : {"run", "play", "shot", "validate", "settings", "balance", "types"}) {
        const auto help = finwhirl({command, "--help"});
        SCOPED_TRACE(command);
        EXPECT_EQ(help.status, 0);
        // Wider than the "{false}" mark it is meant for: no opening brace may appear in any of
        // these help texts, including ones written by hand.
        EXPECT_EQ(help.out.find('{'), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find(tree), std::string::npos) << help.out;
    }
    // Leaving out the marks must not lose the flag itself.
    EXPECT_NE(finwhirl({"run", "--help"}).out.find("--no-swipes"), std::string::npos);
}

}  // namespace

TEST_F(CommandLineTest, ValidateChecksOneSceneFileAndNamesIt) {
    const std::filesystem::path file = scripts.write("huge.json", R"({"objects": [{"name": "A",
 "transform": {"position": [1e400, 0, 0]}}]})");
    const auto checked = finwhirl({"validate", file.string(), "--content", content.path().string()});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.out.find(file.string() +
                               ":2:29: /objects/0/transform/position/0: expected a number a double can hold, "
                               "found the number 1e400"),
              std::string::npos)
        << checked.out;

    // A number no double holds is refused as a fault, never thrown out of the loader.
    const auto refused = run({"--scene", file.string(), "--seconds", "0.1"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("huge.json:2:29"), std::string::npos) << refused.err;
    content.write("scenes/next.json", R"({"objects": [{"name": "Floor", "layer": 1E1111}]})");
    // Fails although the run starts at Start and never enters Next, unlike the unknown component
    // type in ARunStopsAtTheFirstSceneWithFaults, which such a run passes over.
    EXPECT_EQ(run({"--seconds", "0.1"}).status, 1);

    const auto missing = finwhirl({"validate", (scripts.path() / "gone.json").string()});
    EXPECT_EQ(missing.status, 1);
    // A file that is not there is reported on standard error, while faults inside a file go to
    // standard output.
    EXPECT_NE(missing.err.find("gone.json: no such file"), std::string::npos) << missing.err;
}
