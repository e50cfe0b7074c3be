/*
 * Loads the good content folder into a live World and checks that the objects, fields, assets,
 * references, overrides and bindings match what the JSON says. Every test runs once for each value
 * of Load: SetUp makes a library, checks or loads the scene beforehand if the value asks for it,
 * and then loads Main into the world the test looks at. The expectations are the same for all
 * values, so a difference between building from the file and building from kept data shows as a
 * failure.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "content_fixture.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

using namespace content_test;

namespace {

// Only entries of level Error count, so warnings do not fail a test. The cast is there to reach
// log() from a const world; the entries are only read.
bool noErrors(const fw::World& world) {
    for (const fw::LogEntry& entry : const_cast<fw::World&>(world).log().entries())
        if (entry.level == fw::LogLevel::Error) return false;
    return true;
}

// The scene as its first load checks and builds it, as a later load of the same library builds it
// again from what the first one kept, and as a later load after a check of the scene alone (whose
// first load then builds from the file once more, knowing it clean).
enum class Load { First, Later, LaterAfterCheck };

class LoadedContent : public ::testing::TestWithParam<Load> {
protected:
    void SetUp() override {
        dir.writeGoodContent();
        library = fw::ContentLibrary::load(dir.content(), testTypes());
        // Scenes are checked by file here but loaded by name below. A failed ASSERT in SetUp keeps
        // the test body from running.
        if (GetParam() == Load::LaterAfterCheck) ASSERT_TRUE(library->faultsOfScene("scenes/main.json").empty());
        if (GetParam() != Load::First) {
            // This world is gone at the end of the block, so the later load can draw only on what
            // the library kept.
            fw::World earlier;
            library->registerScenes(earlier.scenes());
            ASSERT_TRUE(earlier.loadSceneNow("Main"));
        }
        library->registerScenes(world.scenes());
        ASSERT_TRUE(world.loadSceneNow("Main"));
    }

    fw::GameObject& object(std::string_view path) {
        fw::GameObject* found = world.findPath(path);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns a reference.
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    template <class T>
    T& component(std::string_view path) {
        T* found = object(path).getComponent<T>();
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    // Members are destroyed in reverse order: first the world, whose components point at assets of
    // the library, then the library, then the folder.
    ContentDir dir;
    std::unique_ptr<fw::ContentLibrary> library;
    fw::World world;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Loads, LoadedContent, ::testing::Values(Load::First, Load::Later, Load::LaterAfterCheck),
                         [](const ::testing::TestParamInfo<Load>& load) {
                             switch (load.param) {
                                 case Load::First: return "FirstLoad";
                                 case Load::Later: return "LaterLoad";
                                 case Load::LaterAfterCheck: return "LaterLoadAfterACheck";
                             }
                             // Reached by no value of Load; it gives the function a result on
                             // every path.
                             return "";
                         });

TEST_P(LoadedContent, GoodFolderValidatesClean) {
    EXPECT_TRUE(fw::ContentLibrary::validate(dir.content(), testTypes()).empty());
    EXPECT_TRUE(noErrors(world));
}

TEST_P(LoadedContent, BuildListGivesNamesAndIndices) {
    ASSERT_EQ(library->buildList().size(), 2u);
    EXPECT_EQ(world.scenes().activeSceneIndex(), 0);
    // The index is the place in build.json, counted from zero: Main is 0 and Other is 1.
    EXPECT_EQ(world.scenes().find("Other")->buildIndex, 1);
    EXPECT_EQ(library->buildList()[1].file, "scenes/other.json");
}

TEST_P(LoadedContent, ObjectsCarryTheirHeaderAndTransform) {
    const fw::GameObject& panel = object("Canvas/Panel");
    // Panel is inactive, yet it and its child Close are found by path.
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(panel.tag, "Popup");
    EXPECT_EQ(panel.layer, 5);
    EXPECT_EQ(panel.transform.localPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(panel.transform.localScale, glm::vec3(2, 2, 2));
    // Euler degrees: a quarter turn about Y points +Z along +X.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(panel.transform.forward(), glm::vec3(1, 0, 0), 1e-5f)));
    EXPECT_EQ(object("Canvas/Panel/Close").parent(), &panel);
}

TEST_P(LoadedContent, FieldsAndAssetsArrive) {
    EXPECT_EQ(component<fw::Text>("Canvas/Title").text(), "Finwhirl");
    EXPECT_EQ(component<fw::Text>("Canvas/Title").fontSize, 40);

    const fw::Animator& animator = component<fw::Animator>("Canvas/Panel");
    ASSERT_NE(animator.controller, nullptr);
    // The same address, so the component uses the library's own controller and not a copy of it.
    EXPECT_EQ(animator.controller, library->animator("panel"));
    EXPECT_FLOAT_EQ(animator.controller->layers[0].state("start")->length, 0.5f);
    EXPECT_FALSE(animator.controller->layers[0].state("start")->loop);
    EXPECT_FLOAT_EQ(animator.controller->parameter("speed")->defaultValue, 1.5f);
    ASSERT_EQ(animator.controller->layers[0].transitions.size(), 1u);
    EXPECT_EQ(animator.controller->layers[0].transitions[0].conditions[0].parameter, "start");

    const fw::Image& image = component<fw::Image>("Canvas/Panel");
    ASSERT_NE(image.sprite, nullptr);
    EXPECT_EQ(image.sprite->name, "lock");
    EXPECT_FLOAT_EQ(image.fillAmount, 0.5f);

    const Holder& manager = component<Holder>("Manager");
    ASSERT_NE(manager.sound, nullptr);
    EXPECT_EQ(manager.sound->name, "click");
    EXPECT_NEAR(manager.sound->length, 0.1f, 1e-4f);
    // The tolerance is needed: the file holds 5512 whole samples at 11025 Hz, about 0.49995 s.
    EXPECT_NEAR(library->sound("splash")->length, 0.5f, 1e-4f);

    const fw::Material* gold = component<fw::MeshRenderer>("Canvas/Title").material;
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold, library->assets().material("gold"));
    EXPECT_EQ(gold->color, glm::vec4(1, 0.8f, 0.1f, 1));
    EXPECT_EQ(gold->texture, "gold.png");
}

TEST_P(LoadedContent, ReferencesOfEveryFormResolve) {
    const Holder& manager = component<Holder>("Manager");
    // Addresses are compared, so a reference to another object of equal content would fail.
    EXPECT_EQ(manager.target.get(), &object("Canvas/Panel"));
    EXPECT_EQ(manager.caption.get(), &component<fw::Text>("Canvas/Title"));
    EXPECT_EQ(manager.any.get(), &component<fw::Image>("Canvas/Panel"));
    ASSERT_EQ(manager.points.size(), 2u);
    EXPECT_EQ(manager.points[0].get(), &object("Manager/A"));
    EXPECT_EQ(manager.points[1].get(), &object("Manager/B"));
    EXPECT_EQ(manager.entry.number, 3);
    EXPECT_EQ(manager.entry.object.get(), &object("Canvas"));

    const Holder& sibling = component<Holder>("Manager/A");
    // From Manager/A, ".." is Manager, so "../B" is Manager/B.
    EXPECT_EQ(sibling.target.get(), &object("Manager/B"));
    EXPECT_EQ(sibling.caption.get(), &component<fw::Text>("Manager/B/Label"));
}

TEST_P(LoadedContent, FieldsAreInBeforeAnythingWakes) {
    // Holder notes in Awake whether its target was set, so this fails if references are resolved
    // only after waking. Shark checks the same for an object made from a prefab.
    EXPECT_TRUE(component<Holder>("Manager").targetSetAtAwake);
    EXPECT_TRUE(component<Holder>("Shark").targetSetAtAwake);
}

TEST_P(LoadedContent, PrefabInstanceTakesItsOverrides) {
    const fw::GameObject& shark = object("Shark");
    EXPECT_EQ(shark.transform.localPosition, glm::vec3(5, 0, 0));
    const Holder& holder = component<Holder>("Shark");
    EXPECT_EQ(holder.count, 7);           // set on the instance
    EXPECT_FLOAT_EQ(holder.speed, 2.5f);  // kept from the prefab
    EXPECT_EQ(holder.target.get(), &object("Shark/Costumes/Gold"));
    EXPECT_TRUE(object("Shark/Costumes/Gold").activeSelf());
    EXPECT_EQ(component<fw::Text>("Shark/Costumes/Gold").text(), "gold");
    EXPECT_EQ(component<fw::AudioSource>("Shark").clip, library->sound("splash"));
    EXPECT_EQ(object("Shark/Extra").parent(), &shark);
    EXPECT_EQ(shark.childCount(), 3u);  // Costumes, Badge, Extra

    const Holder& badge = component<Holder>("Shark/Badge");
    // The badge prefab names its target "..", which here is the object it was placed under: the
    // Shark of the scene, with its new name.
    EXPECT_EQ(badge.target.get(), &shark);
    EXPECT_EQ(badge.caption.get(), &component<fw::Text>("Shark/Costumes/Gold"));
}

TEST_P(LoadedContent, ButtonBindingsReachTheirTargets) {
    // Panel is inactive in the scene file, and Close with it, so it is switched on before the
    // press.
    object("Canvas/Panel").SetActive(true);
    world.step(0.02f);
    ASSERT_TRUE(component<fw::Button>("Canvas/Panel/Close").press());
    EXPECT_EQ(component<Holder>("Manager").bumps, 1);
}

TEST_P(LoadedContent, InstantiateMakesAPrefabInTheLiveWorld) {
    // The prefab is made without the scene's changes, so its own name and a count of 1 are
    // expected where the scene's Shark has 7.
    fw::GameObject& made = library->instantiate("beasts/shark", world, &object("Manager/B"));
    EXPECT_EQ(made.name, "SharkBase");
    EXPECT_EQ(made.parent(), &object("Manager/B"));
    const Holder* holder = made.getComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->count, 1);
    // The world now holds two sharks; the target has to be the Gold of the new one, not of the
    // scene's.
    EXPECT_EQ(holder->target.get(), made.find("Costumes/Gold"));
    EXPECT_TRUE(holder->targetSetAtAwake);
    EXPECT_TRUE(noErrors(world));
}

TEST_P(LoadedContent, InstantiatingAnUnknownPrefabLogsAndCarriesOn) {
    // An unknown name still gives an object, named after the prefab asked for, so the returned
    // reference is always valid; the log tells what went wrong.
    fw::GameObject& made = library->instantiate("beasts/orca", world);
    EXPECT_EQ(made.name, "beasts/orca");
    EXPECT_TRUE(world.log().contains("No prefab \"beasts/orca\" in the content."));
}

TEST_P(LoadedContent, SceneLoadsReplaceTheScene) {
    // The lower-case name finds Other, as scene names are compared without regard to case. The
    // result is looked at after a step, unlike with loadSceneNow.
    world.scenes().LoadScene("other");
    world.step(0.02f);
    EXPECT_EQ(world.scenes().activeSceneName(), "Other");
    EXPECT_NE(world.findPath("Solo"), nullptr);
    EXPECT_EQ(world.findPath("Manager"), nullptr);
}
