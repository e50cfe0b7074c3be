#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/content/content_library.h"
#include "platform/scene/world.h"

#include "game_types.h"

namespace {

std::filesystem::path bundledContent() {
    const char* dir = std::getenv("FINWHIRL_CONTENT");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("content");
}

std::string errorsIn(const fw::Log& log) {
    std::string lines;
    for (const fw::LogEntry& entry : log.entries())
        if (entry.level == fw::LogLevel::Error) lines += "\n  " + entry.message;
    return lines;
}

}  // namespace

TEST(BundledContent, ValidatesWithoutFaults) {
    const auto faults = fw::ContentLibrary::validate(bundledContent(), gameTypes());
    std::string lines;
    for (const fw::ContentFault& fault : faults) lines += "\n  " + fault.text();
    EXPECT_TRUE(faults.empty()) << lines;
}

TEST(BundledContent, EveryBuildSceneLoadsAndRunsWithoutErrors) {
    const auto library = fw::ContentLibrary::load(bundledContent(), gameTypes());
    for (const fw::BuildList::Entry& entry : library->buildList()) {
        fw::World world;
        world.setTypes(&gameTypes());
        library->registerScenes(world.scenes());
        ASSERT_TRUE(world.loadSceneNow(entry.name)) << entry.name;
        EXPECT_FALSE(world.roots().empty()) << entry.name;
        world.run(1.0f);
        EXPECT_EQ(errorsIn(world.log()), "") << entry.name;
    }
}

// The scene changes the game makes by name or build index all land on a scene of the build.
TEST(BundledContent, BuildHoldsEveryScenePlayReaches) {
    const auto library = fw::ContentLibrary::load(bundledContent(), gameTypes());
    fw::World world;
    library->registerScenes(world.scenes());
    const fw::SceneManager& scenes = world.scenes();
    ASSERT_NE(scenes.find(0), nullptr);
    EXPECT_EQ(scenes.find(0)->name, "MainMenu");
    ASSERT_NE(scenes.find(2), nullptr);
    EXPECT_NE(library->buildList()[2].file.find("beast_selection"), std::string::npos);
    for (const char* name :
         {"MainMenu", "Loading", "MainScene", "CrazyLevelScene", "Crazylevelscene", "TestAdsScene 1"})
        EXPECT_NE(scenes.find(name), nullptr) << name;
}
