/*
 * Runs the content generators as separate processes and judges them by exit status, printed text
 * and the files they leave. Each test gets a temporary folder with an empty working folder and a
 * full copy of the bundled content, so the repository's own content is not written to. The usual
 * path is to edit a data file as text, run the tool on the copy and compare the generated scene
 * with its earlier text. Refusals are checked twice over: the message must name the cause, and the
 * scene must be unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bundled_content.h"

// The content tools as a designer runs them: levelgen (the race levels) and soundgen (the sounds), each
// from a working folder of its own, on a copy of the content.
namespace {

namespace fs = std::filesystem;

// The tools are looked up in this folder's "tools", so the bundled content has to sit directly
// inside the repository.
const fs::path kRepository = fs::path(BundledContent::folder()).parent_path();

// What a finished command left behind; a status of -1 means it could not be started or did not
// exit normally.
struct Ran {
    int status = 0;
    std::string output;  // standard output and error together
};

// Runs a command line in the given working folder.
Ran runIn(const fs::path& folder, const std::string& command) {
    // The quotes keep a folder name with spaces in one piece. With && the command is skipped if
    // the folder cannot be entered, which then shows as a non-zero status.
    const std::string line = "cd '" + folder.string() + "' && " + command + " 2>&1";
    Ran ran;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return {-1, "cannot start " + command};
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) ran.output += buffer;
    // Waits for the command to end, so the files it wrote are complete when the caller reads them.
    // The raw value packs more than the exit code, hence the macros.
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// Gives the whole text of a file, or an empty string if it cannot be opened, so a scene that was
// never written fails a comparison with the bundled text.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ContentTools : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests running side by side apart; a leftover
        // folder from an earlier process with the same id is cleared next.
        root = fs::temp_directory_path() / ("finwhirl-tools-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        work = root / "work";
        content = root / "content";
        scene = content / "scenes" / "main_scene.json";
        fs::create_directories(work);
        fs::copy(BundledContent::folder(), content, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root); }

    // The arguments go to the shell as they are, so callers quote paths themselves.
    Ran levelgen(const std::string& arguments) const {
        return runIn(work, "python3 '" + (kRepository / "tools" / "levelgen.py").string() + "' " + arguments);
    }

    fs::path root;
    fs::path work;  // the working folder the tools run in, which must stay empty
    fs::path content;
    fs::path scene;
};

TEST_F(ContentTools, HelpIsPrintedAndMakesNothing) {
    for (const std::string& command :
         {"python3 '" + (kRepository / "tools" / "levelgen.py").string() + "' --help",
          std::string("'") + SOUNDGEN + "' --help"}) {
        SCOPED_TRACE(command);
        const Ran ran = runIn(work, command);
        EXPECT_EQ(ran.status, 0) << ran.output;
        EXPECT_NE(ran.output.find("usage:"), std::string::npos) << ran.output;
        EXPECT_TRUE(fs::is_empty(work));
    }
}

TEST_F(ContentTools, LevelgenWritesTheLevelsFromTheDataFileIntoTheFolderItIsGiven) {
    const std::string bundled = read(scene);
    // Taken away first, so that the text compared below can only come from this run.
    fs::remove(scene);
    const Ran ran = levelgen("--no-check '" + content.string() + "'");
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_TRUE(fs::is_empty(work));
    // The bundled scene is what the bundled data file makes.
    EXPECT_EQ(read(scene), bundled);

    // A rival's speed changed in the data file reaches the scene.
    const fs::path data = content / "levels" / "race_levels.json";
    std::string levels = read(data);
    const std::size_t speeds = levels.find("\"rivalSpeeds\": [");
    ASSERT_NE(speeds, std::string::npos);
    // Replaces from the key up to and including the first closing bracket after it, which is the
    // whole list of the first level in the data.
    levels.replace(speeds, levels.find(']', speeds) + 1 - speeds, "\"rivalSpeeds\": [10.0, 10.2, 17.5]");
    std::ofstream(data) << levels;
    // Runs without --force over the scene made above: the tool's own output, unlike a hand edit,
    // may be overwritten.
    ASSERT_EQ(levelgen("--no-check '" + content.string() + "'").status, 0);
    EXPECT_NE(read(scene).find("\"speed\": 17.5"), std::string::npos);
}

TEST_F(ContentTools, LevelgenRefusesToOverwriteASceneEditedByHand) {
    std::string edited = read(scene);
    // 14 is the length of the text searched for, quotes included. If it were absent, replace would
    // throw and the test would fail.
    edited.replace(edited.find("\"startWait\": 3"), 14, "\"startWait\": 4");
    std::ofstream(scene) << edited;

    const Ran refused = levelgen("--no-check '" + content.string() + "'");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("main_scene.json edited by hand"), std::string::npos) << refused.output;
    EXPECT_EQ(read(scene), edited);

    const Ran forced = levelgen("--no-check --force '" + content.string() + "'");
    EXPECT_EQ(forced.status, 0) << forced.output;
    EXPECT_EQ(read(scene).find("\"startWait\": 4"), std::string::npos);
}

TEST_F(ContentTools, LevelgenWritesNothingWhenTheBalanceCheckFailsOrTheDataIsWrong) {
    const std::string bundled = read(scene);
    // /bin/false ignores its arguments and fails every call, so the run is refused whatever the
    // levels hold.
    const Ran failed = levelgen("--finwhirl /bin/false '" + content.string() + "'");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("does not validate; nothing was written"), std::string::npos) << failed.output;

    std::ofstream(content / "levels" / "race_levels.json")
        << R"({"levels": [{"number": 1, "straights": [90]}]})";
    const Ran wrong = levelgen("--no-check '" + content.string() + "'");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.output.find("level 1 lacks obstacles, rivalSpeeds, startUpExtension, timeLimit, turns"),
              std::string::npos)
        << wrong.output;
    EXPECT_EQ(read(scene), bundled);
}

// A value no level can be made from names its place in the data file, not in the scene made from it.
TEST_F(ContentTools, LevelgenNamesTheWrongValueInTheDataFile) {
    const fs::path data = content / "levels" / "race_levels.json";
    const std::string good = read(data);
    // Each row is a text in the data file, its replacement and the complaint expected. The first
    // match is the one replaced, so the places named are all in level 0; a wrong kind is reported
    // at its obstacle, not at the field.
    const struct {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"[10.39, 10.79, 11.19]", "[-3, 10.79, 11.19]",
         "/levels/0/rivalSpeeds/0: expected a speed above 0, found -3"},
        {"[10.39, 10.79, 11.19]", "[10.39, \"fast\", 11.19]",
         "/levels/0/rivalSpeeds/1: expected a speed above 0, found \"fast\""},
        {"\"kind\": \"Up\"}]", "\"kind\": \"Upp\"}]", "/levels/0/obstacles/0: expected {"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string broken = good;
        const std::size_t at = broken.find(c.from);
        ASSERT_NE(at, std::string::npos);
        // Starts from the good text in every round, so only one value is wrong at a time. The
        // temporary stream closes at the end of the statement, before the tool reads the file.
        std::ofstream(data) << broken.replace(at, std::string(c.from).size(), c.to);
        const Ran ran = levelgen("--no-check '" + content.string() + "'");
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.output.find("race_levels.json: " + std::string(c.says)), std::string::npos)
            << ran.output;
    }
}

TEST_F(ContentTools, SoundgenWritesIntoTheSoundsOfTheContentFolderItIsGiven) {
    // With the folder gone, the tool has to create it as well as the sounds, and the comparison
    // below cannot be met by the copied file.
    fs::remove_all(content / "sounds");
    const Ran ran = runIn(work, std::string("'") + SOUNDGEN + "' '" + content.string() + "'");
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_EQ(read(content / "sounds" / "click.wav"),
              read(fs::path(BundledContent::folder()) / "sounds" / "click.wav"));
}

}  // namespace

// An eleventh level gets a button on the screen and a registered icon; what levelgen wrote is
// validated in a copy with the game's own validator, and the balance check gets the job count given.
TEST_F(ContentTools, LevelgenLaysOutAnEleventhLevelAndChecksWhatItWrote) {
    const fs::path data = content / "levels" / "race_levels.json";
    std::string levels = read(data);
    const std::size_t last = levels.rfind("{\"number\": 10,");
    ASSERT_NE(last, std::string::npos);
    // Copies level 10 up to the first closing brace after "startUpExtension". Searching from the
    // start of the entry would stop too early, at the brace that closes an obstacle.
    std::string eleventh = levels.substr(last, levels.find('}', levels.find("startUpExtension", last)) + 1 - last);
    eleventh.replace(0, std::string("{\"number\": 10,").size(), "{\"number\": 11,");
    // The last bracket in the data closes the list of levels, so the new entry lands at its end.
    levels.insert(levels.rfind(']'), ",\n    " + eleventh + "\n");
    std::ofstream(data) << levels;

    // A stand-in finwhirl that logs its calls, validates with the real one and passes every balance check.
    const fs::path calls = root / "calls.txt";
    const fs::path fake = root / "finwhirl";
    // With exec the real validator's output and exit status pass straight through. The script must
    // be closed and made executable before levelgen can start it.
    std::ofstream(fake) << "#!/bin/sh\necho \"$@\" >> '" << calls.string() << "'\n"
                        << "if [ \"$1\" = validate ]; then exec '" << FINWHIRL << "' \"$@\"; fi\nexit 0\n";
    fs::permissions(fake, fs::perms::owner_all);
    const Ran ran = levelgen("--jobs 3 --finwhirl '" + fake.string() + "' '" + content.string() + "'");
    ASSERT_EQ(ran.status, 0) << ran.output;
    const std::string called = read(calls);
    EXPECT_NE(called.find("validate /"), std::string::npos) << called;
    EXPECT_NE(called.find("--check --jobs 3"), std::string::npos) << called;

    const nlohmann::json select = nlohmann::json::parse(read(content / "scenes" / "crazy_level_scene.json"));
    const auto canvas = std::find_if(select["objects"].begin(), select["objects"].end(),
                                     [](const nlohmann::json& object) { return object["name"] == "Canvas"; });
    ASSERT_NE(canvas, select["objects"].end());
    // The buttons are the children of the canvas's second child.
    const nlohmann::json& buttons = (*canvas)["children"][1]["children"];
    ASSERT_EQ(buttons.size(), 11u);
    for (const nlohmann::json& button : buttons) {
        // Holds x, y, width and height, so the sums below are the right and upper edges; y grows
        // upwards, which is why 560 is the limit under the title.
        const nlohmann::json rect = button["set"]["Button"]["screenRect"];
        SCOPED_TRACE(button.dump());
        EXPECT_GE(rect[0].get<int>(), 0);
        EXPECT_GE(rect[1].get<int>(), 0);
        EXPECT_LE(rect[0].get<int>() + rect[2].get<int>(), 1280);
        EXPECT_LE(rect[1].get<int>() + rect[3].get<int>(), 560) << "below the title";
    }
    EXPECT_NE(read(content / "sprites" / "level_icons.json").find("\"level_11\""), std::string::npos);
}

// The story levels' words are data: a changed line reaches the story scene, and data the scene cannot
// be made from is named by its place and writes nothing.
TEST_F(ContentTools, StorygenTakesTheConversationsFromTheStoryData) {
    const fs::path data = content / "levels" / "story_levels.json";
    const fs::path story = content / "scenes" / "story_scene.json";
    const std::string storygen = "python3 '" + (kRepository / "tools" / "storygen.py").string() + "' '" +
                                 content.string() + "'";
    const std::string good = read(data);
    const nlohmann::json words = nlohmann::json::parse(good);
    const std::string line = words["conversations"]["Warehouse"]["Briefing"]["lines"][1].get<std::string>();

    std::string changed = good;
    changed.replace(changed.find(line), line.size(), "Which crate first?");
    std::ofstream(data) << changed;
    const Ran ran = runIn(work, storygen);
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_NE(read(story).find("\"Which crate first?\""), std::string::npos);
    EXPECT_EQ(read(story).find("\"" + line + "\""), std::string::npos);

    // Still holds the changed line, while the broken data is made from the good text with the old
    // one. Any rewrite of the scene would therefore show in the last comparison.
    const std::string written = read(story);
    std::string broken = good;
    // The first long pause in the data, 15 characters with its quotes; the message must lead to
    // the conversation it belongs to.
    broken.replace(broken.find("\"pause\": \"long\""), 15, "\"pause\": \"slow\"");
    std::ofstream(data) << broken;
    const Ran refused = runIn(work, storygen);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("story_levels.json: /conversations/Yard/Gatekeeper: expected"), std::string::npos)
        << refused.output;
    EXPECT_EQ(read(story), written);
}
