#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bundled_content.h"

// The content tools as a designer runs them: levelgen (the race levels) and soundgen (the sounds), each
// from a working folder of its own, on a copy of the content.
namespace {

namespace fs = std::filesystem;

const fs::path kRepository = fs::path(BundledContent::folder()).parent_path();

struct Ran {
    int status = 0;
    std::string output;  // standard output and error together
};

// Runs a command line in the given working folder.
Ran runIn(const fs::path& folder, const std::string& command) {
    const std::string line = "cd '" + folder.string() + "' && " + command + " 2>&1";
    Ran ran;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return {-1, "cannot start " + command};
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) ran.output += buffer;
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ContentTools : public ::testing::Test {
protected:
    void SetUp() override {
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
    levels.replace(speeds, levels.find(']', speeds) + 1 - speeds, "\"rivalSpeeds\": [10.0, 10.2, 17.5]");
    std::ofstream(data) << levels;
    ASSERT_EQ(levelgen("--no-check '" + content.string() + "'").status, 0);
    EXPECT_NE(read(scene).find("\"speed\": 17.5"), std::string::npos);
}

TEST_F(ContentTools, LevelgenRefusesToOverwriteASceneEditedByHand) {
    std::string edited = read(scene);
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
    const Ran failed = levelgen("--finwhirl /bin/false '" + content.string() + "'");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("the balance check failed; nothing was written"), std::string::npos)
        << failed.output;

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
        std::ofstream(data) << broken.replace(at, std::string(c.from).size(), c.to);
        const Ran ran = levelgen("--no-check '" + content.string() + "'");
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.output.find("race_levels.json: " + std::string(c.says)), std::string::npos)
            << ran.output;
    }
}

TEST_F(ContentTools, SoundgenWritesIntoTheSoundsOfTheContentFolderItIsGiven) {
    fs::remove_all(content / "sounds");
    const Ran ran = runIn(work, std::string("'") + SOUNDGEN + "' '" + content.string() + "'");
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_EQ(read(content / "sounds" / "click.wav"),
              read(fs::path(BundledContent::folder()) / "sounds" / "click.wav"));
}

}  // namespace
