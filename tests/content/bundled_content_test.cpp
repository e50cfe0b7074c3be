#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "levelflow/level_progress.h"
#include "frontend/gameplay.h"
#include "platform/content/content_library.h"
#include "platform/reflect/type_registry.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"
#include "race/start_count_down.h"

#include "bundled_fixture.h"
#include "game_types.h"

using bundled_test::bundledContent;

namespace {

std::string errorsIn(const fw::Log& log) {
    std::string lines;
    for (const fw::LogEntry& entry : log.entries())
        if (entry.level == fw::LogLevel::Error) lines += "\n  " + entry.message;
    return lines;
}

// What content can say of an object and everything below it: header, pose, components with their
// authored fields as they write out (references as paths, assets as names), children.
nlohmann::json contentOf(const fw::GameObject& object) {
    const fw::Transform& pose = object.transform;
    nlohmann::json out = {{"name", object.name},
                          {"tag", object.tag},
                          {"layer", object.layer},
                          {"active", object.activeSelf()},
                          {"position", {pose.localPosition.x, pose.localPosition.y, pose.localPosition.z}},
                          {"rotation", {pose.localRotation.w, pose.localRotation.x, pose.localRotation.y,
                                        pose.localRotation.z}},
                          {"scale", {pose.localScale.x, pose.localScale.y, pose.localScale.z}}};
    for (const auto& component : object.components()) {
        nlohmann::json entry = {{"type", component->typeName()}, {"enabled", component->enabled()}};
        if (const fw::TypeInfo* type = gameTypes().find(component->typeName())) {
            const void* self = type->self(*component);
            for (const fw::FieldInfo& field : type->fields()) entry["fields"][field.name] = field.write(self);
        }
        out["components"].push_back(entry);
    }
    for (const fw::GameObject* child : object.children()) out["children"].push_back(contentOf(*child));
    return out;
}

// Loads a build scene into a fresh world of the game's types, as play enters it.
bool enterScene(fw::World& world, const fw::ContentLibrary& library, const std::string& scene) {
    world.setTypes(&gameTypes());
    library.registerScenes(world.scenes());
    // The story scene is entered from the main menu's Story panel, which stores a story level first.
    if (scene == "StoryScene") world.settings().setInt("Level", LevelProgress::firstStoryIndex);
    return world.loadSceneNow(scene);
}

// A build scene loaded into a world of its own, as content can say it once it has woken.
nlohmann::json loadedScene(const fw::ContentLibrary& library, const std::string& scene) {
    fw::World world;
    EXPECT_TRUE(enterScene(world, library, scene)) << scene;
    nlohmann::json roots = nlohmann::json::array();
    for (const fw::GameObject* root : world.roots()) roots.push_back(contentOf(*root));
    return roots;
}

// Every label under an object, shown or not, with its object's path.
void collectTexts(const fw::GameObject& object, std::vector<std::pair<std::string, std::string>>& out) {
    if (const fw::Text* label = object.getComponent<fw::Text>()) out.emplace_back(object.path(), label->text());
    for (const fw::GameObject* child : object.children()) collectTexts(*child, out);
}

}  // namespace

// The coin total is written in plain digits ("1300"), so every amount a player reads is written so too:
// no label groups thousands ("1,200").
TEST(BundledContent, NoLabelGroupsTheThousandsOfAnAmount) {
    const auto library = fw::ContentLibrary::load(bundledContent(), gameTypes());
    const std::regex grouped(R"(\d,\d{3})");
    for (const fw::BuildList::Entry& entry : library->buildList()) {
        fw::World world;
        ASSERT_TRUE(enterScene(world, *library, entry.name)) << entry.name;
        std::vector<std::pair<std::string, std::string>> texts;
        for (const fw::GameObject* root : world.roots()) collectTexts(*root, texts);
        for (const auto& [path, text] : texts)
            EXPECT_FALSE(std::regex_search(text, grouped)) << entry.name << ": " << path << " says \"" << text << "\"";
    }
}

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
        ASSERT_TRUE(enterScene(world, *library, entry.name)) << entry.name;
        EXPECT_FALSE(world.roots().empty()) << entry.name;
        world.run(1.0f);
        EXPECT_EQ(errorsIn(world.log()), "") << entry.name;
    }
}

// A later load replays what the first load built, and must make the very same scene.
TEST(BundledContent, LaterLoadsMakeWhatTheFirstLoadMade) {
    const auto library = fw::ContentLibrary::load(bundledContent(), gameTypes());
    for (const fw::BuildList::Entry& entry : library->buildList()) {
        const nlohmann::json first = loadedScene(*library, entry.name);
        const nlohmann::json later = loadedScene(*library, entry.name);
        ASSERT_FALSE(first.empty()) << entry.name;
        EXPECT_EQ(first, later) << entry.name;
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

// The whale in its third costume: the costume lands on its model, every swimmer's splash waits hidden
// for the release, and the course markers are gone.
TEST(BundledContent, TheRaceDressesTheChosenBeastAndHidesSplashesAndMarkersAtTheStart) {
    const auto library = fw::ContentLibrary::load(bundledContent(), gameTypes());
    fw::World world;
    gameplay::playercount = 1;  // the shop's choice, kept by this world: the whale in costume 2
    gameplay::typecount = 2;
    world.setTypes(&gameTypes());
    library->registerScenes(world.scenes());
    ASSERT_TRUE(world.loadSceneNow("MainScene"));
    world.run(1.0f);

    const fw::GameObject* whale = world.findPath("Beasts/Whale");
    ASSERT_NE(whale, nullptr);
    const auto* model = whale->getComponentInChildren<fw::MeshRenderer>(true);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->material, library->assets().material("whale_gold"));

    const fw::GameObject* countdown = world.findPath("Levels/Level1/Countdown");
    ASSERT_NE(countdown, nullptr);
    const std::vector<fw::Ref<fw::GameObject>>& splashes =
        countdown->getComponent<StartCountDown>()->splashParticles;
    ASSERT_EQ(splashes.size(), 4u);
    EXPECT_EQ(splashes.back().get(), whale->find("Body/Splash"));
    for (const fw::Ref<fw::GameObject>& splash : splashes) {
        ASSERT_TRUE(splash);
        EXPECT_FALSE(splash->activeSelf()) << splash->path();
    }

    const fw::GameObject* marker = world.findPath("Levels/Level1/Courses/PlayerCourse/W0");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->getComponent<fw::MeshRenderer>()->enabled());
}

// Beside the harbour's road, from the car to the quay, there is floor under the camera's view: the
// road never runs on over nothing.
TEST(BundledContent, TheHarbourRoadHasFloorBesideItAllTheWayToTheQuay) {
    const auto library = fw::ContentLibrary::load(bundledContent(), gameTypes());
    fw::World world;
    ASSERT_TRUE(bundled_test::enterStoryLevel(world, *library, LevelProgress::firstStoryIndex + 2));
    world.run(0.1f);
    const fw::GameObject* road = world.findPath("Levels/Harbour/Scenery/Road");
    ASSERT_TRUE(road && road->activeInHierarchy());
    for (float z = 15.0f; z <= 100.0f; z += 5.0f) {
        for (const float x : {-9.0f, 9.0f}) {
            fw::RaycastHit hit;
            EXPECT_TRUE(world.physics().Raycast({x, 5.0f, z}, {0, -1, 0}, 10.0f, fw::PhysicsWorld::kAllLayers, &hit))
                << "nothing under " << x << ", " << z;
        }
    }
}
