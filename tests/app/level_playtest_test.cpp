#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app_fixture.h"
#include "bundled_content.h"

// `finwhirl validate --play` plays every bundled level, race and story, to its success pop-up; a level
// that cannot be finished is named with the stage it stuck in and what the bot was waiting for.
namespace {

using app_test::finwhirl;
using app_test::TempFolder;

int linesWith(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(LevelPlaytest, EveryBundledLevelIsFinished) {
    const auto result = finwhirl({"validate", BundledContent::folder(), "--play"});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(linesWith(result.out, ": finished in "), 13) << result.out;
    EXPECT_NE(result.out.find("StoryScene level 1003 (Levels/Harbour): finished"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("13 levels played in "), std::string::npos) << result.out;
}

// The warehouse's console lifted out of reach: every file is sound, but the last stage can never be done.
TEST(LevelPlaytest, ALevelThatCannotBeFinishedIsNamedWithItsStage) {
    TempFolder folder;
    const std::filesystem::path content = folder.path() / "content";
    std::filesystem::copy(BundledContent::folder(), content, std::filesystem::copy_options::recursive);
    const std::filesystem::path sceneFile = content / "scenes/story_scene.json";
    nlohmann::json scene = nlohmann::json::parse(app_test::readFile(sceneFile));
    const auto child = [](nlohmann::json& object, const std::string& name) -> nlohmann::json& {
        for (nlohmann::json& item : object["children"])
            if (item["name"] == name) return item;
        throw std::runtime_error("no " + name);
    };
    for (nlohmann::json& object : scene["objects"])
        if (object["name"] == "Levels")
            child(child(child(object, "Warehouse"), "Console"), "Console")["transform"]["position"] = {-3, 30, -1};
    std::ofstream(sceneFile) << scene.dump(1);

    const auto result = finwhirl({"validate", content.string(), "--play"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("StoryScene level 1001 (Levels/Warehouse): not finished after 600.0 s of play: "
                              "stuck in stage 5 of 5 (Levels/Warehouse/Console), the bot waiting for "),
              std::string::npos)
        << result.out;
    EXPECT_EQ(linesWith(result.out, ": finished in "), 12) << result.out;
}
