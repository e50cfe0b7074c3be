/*
 * Loads the bundled scenes and checks what their renderers draw: that a model is there, that it is
 * centred and fits its collider, that costumes change a beast's colours, and that the pictures
 * named exist. Each test loads the content library once; those that need scenes load each into a
 * world of its own through LoadedScene. Checks over whole scenes go through forEachObject, and
 * count what they examined where an empty pass would prove nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "frontend/gameplay.h"
#include "platform/content/content_library.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world/world.h"

#include "bundled_fixture.h"
#include "game_types.h"

using bundled_test::bundledContent;

namespace {

// Visits a parent before its children and does not ask whether an object is active, so hidden ones
// are included.
void forEachObject(const fw::World& world, const std::function<void(const fw::GameObject&)>& visit) {
    // A std::function rather than auto, because the lambda has to call itself by name.
    const std::function<void(const fw::GameObject&)> walk = [&](const fw::GameObject& object) {
        visit(object);
        for (const fw::GameObject* child : object.children()) walk(*child);
    };
    for (const fw::GameObject* root : world.roots()) walk(*root);
}

struct LoadedScene {
    // The beast choice is the world's own, so it is set once the world exists and before the scene
    // that reads it loads.
    LoadedScene(const fw::ContentLibrary& library, const std::string& name, int beast = 0, int costume = 0) {
        // The world member is already constructed when this body starts, although it is declared
        // further down, so these values are set in the new world.
        gameplay::playercount = beast;
        gameplay::typecount = costume;
        world.setTypes(&gameTypes());
        library.registerScenes(world.scenes());
        // A failed load is only recorded, so callers check loaded before they look at the world.
        loaded = world.loadSceneNow(name);
    }
    fw::World world;
    bool loaded = false;
};

// The colour a renderer paints the first paintable piece of its model with.
glm::vec4 paintedColour(const fw::MeshRenderer& renderer) {
    // The renderer must have a model. Only the first paintable piece counts; if there is none, the
    // failure is recorded and the test goes on with an empty colour.
    for (const fw::MeshPrimitive& piece : renderer.model->shape().primitives)
        if (piece.paintable) return fw::surfaceColor(piece, renderer.material);
    ADD_FAILURE() << renderer.model->name << " has no paintable piece";
    return {};
}

}  // namespace

// Whatever the scenes can show, shown or hidden at the start, is drawn with a bundled model.
TEST(BundledModels, EveryRendererOfEveryBuildSceneNamesAModel) {
    const auto library = fw::ContentLibrary::load(bundledContent(), gameTypes());
    for (const fw::BuildList::Entry& entry : library->buildList()) {
        LoadedScene scene(*library, entry.name);
        ASSERT_TRUE(scene.loaded) << entry.name;
        forEachObject(scene.world, [&](const fw::GameObject& object) {
            if (const auto* renderer = object.getComponent<fw::MeshRenderer>()) {
                EXPECT_NE(renderer->model, nullptr) << entry.name << ": " << object.path();
            }
        });
    }
}

// Models sit centred on their objects, and what a swimmer or the walker collides with looks as big as it
// is.
TEST(BundledModels, ModelsAreCentredAndFillTheCollidersTheyShow) {
    const auto library = fw::ContentLibrary::load(bundledContent(), gameTypes());
    ASSERT_FALSE(library->assets().models().empty());
    for (const auto& [name, model] : library->assets().models()) {
        SCOPED_TRACE(name);
        // Width and depth must be positive, but height is left out, so a flat model passes.
        EXPECT_GT(model.shape().size().x, 0.0f);
        EXPECT_GT(model.shape().size().z, 0.0f);
        // The centre may be off by 1% of the model's diagonal plus 0.001: with a diagonal of 10,
        // by 0.101. The fixed part keeps the limit from vanishing for tiny models.
        EXPECT_LE(glm::length(model.shape().center()), 0.01f * glm::length(model.shape().size()) + 0.001f);
    }

    for (const char* sceneName : {"MainScene", "StoryScene"}) {
        LoadedScene scene(*library, sceneName);
        ASSERT_TRUE(scene.loaded) << sceneName;
        int checked = 0;
        forEachObject(scene.world, [&](const fw::GameObject& object) {
            const auto* renderer = object.getComponent<fw::MeshRenderer>();
            const auto* collider = object.getComponent<fw::BoxCollider>();
            // A trigger does not block anything, so its size need not match what is drawn.
            if (!renderer || !collider || collider->isTrigger) return;
            SCOPED_TRACE(object.path());
            ++checked;
            // A failure here leaves only this visit; the walk goes on with the next object.
            ASSERT_NE(renderer->model, nullptr);
            const glm::vec3 size = renderer->model->shape().size();
            for (int axis = 0; axis < 3; ++axis) {
                // Sizes are compared as stored, without the object's scale. For a collider 2 wide,
                // the model must measure between 1.2 and 2.3.
                EXPECT_LE(size[axis], collider->size[axis] * 1.15f) << "axis " << axis;
                // Axis 1 is height. Terrain is excused from the lower limit on that axis only; its
                // upper limit and its other axes are still checked.
                if (axis != 1 || !object.CompareTag("Terrain")) {  // the seabed is a thin sheet of dunes
                    EXPECT_GE(size[axis], collider->size[axis] * 0.6f) << "axis " << axis;
                }
            }
        });
        // Without this, a scene with no solid, drawn object would pass unchecked.
        EXPECT_GT(checked, 0) << sceneName;
    }
}

// The race puts the chosen beast's own model on and paints it in the chosen costume: three looks per
// beast, while its eyes keep their colour.
TEST(BundledModels, EachCostumeDressesItsBeastInItsOwnColours) {
    const auto library = fw::ContentLibrary::load(bundledContent(), gameTypes());
    // The position in this table is the number handed to the game as the beast choice, so the
    // order matters: 1 has to be the whale.
    const std::tuple<const char*, const char*> beasts[] = {{"Beasts/Shark", "beasts/shark"},
                                                           {"Beasts/Whale", "beasts/whale"},
                                                           {"Beasts/Dolphin", "beasts/dolphin"},
                                                           {"Beasts/Crocodile", "beasts/crocodile"}};
    for (int kind = 0; kind < 4; ++kind) {
        const auto [path, modelName] = beasts[kind];
        std::set<std::tuple<float, float, float>> looks;
        for (int costume = 0; costume < 3; ++costume) {
            SCOPED_TRACE(std::string(path) + " costume " + std::to_string(costume));
            // A new world for each of the 12 pairs, so no paint carries over from the costume
            // before.
            LoadedScene race(*library, "MainScene", kind, costume);
            ASSERT_TRUE(race.loaded);
            const fw::GameObject* beast = race.world.findPath(path);
            ASSERT_NE(beast, nullptr);
            const auto* renderer = beast->getComponentInChildren<fw::MeshRenderer>(true);
            ASSERT_NE(renderer, nullptr);
            ASSERT_NE(renderer->model, nullptr);
            EXPECT_EQ(renderer->model->name, modelName);
            const glm::vec4 colour = paintedColour(*renderer);
            // Alpha is left out, so costumes that differ only in transparency count as the same
            // look.
            looks.insert({colour.r, colour.g, colour.b});
            bool keepsOwnColour = false;
            // One unpaintable piece that still shows its base colour is enough.
            for (const fw::MeshPrimitive& piece : renderer->model->shape().primitives)
                keepsOwnColour |=
                    !piece.paintable && fw::surfaceColor(piece, renderer->material) == piece.baseColor;
            EXPECT_TRUE(keepsOwnColour);
        }
        // The set drops equal colours, so 3 means that no two costumes match. Looks are compared
        // within one beast; two beasts may share a colour.
        EXPECT_EQ(looks.size(), 3u) << path;
    }
}

// The pictures costumes and pieces are painted with are files of the content folder.
TEST(BundledModels, EveryPictureAMaterialOrModelNamesIsThere) {
    const std::filesystem::path content = bundledContent();
    std::set<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(content / "materials")) {
        // Every entry in the folder is parsed, so a file that is not JSON throws and fails the
        // test.
        const nlohmann::json materials = nlohmann::json::parse(std::ifstream(entry.path()));
        for (const auto& [name, material] : materials.items())
            if (material.contains("texture")) pictures.insert(material["texture"].get<std::string>());
    }
    const auto library = fw::ContentLibrary::load(content, gameTypes());
    // Models bring pictures of their own, added to the same set so that one used twice is checked
    // once.
    for (const auto& [name, model] : library->assets().models())
        for (const fw::MeshPrimitive& piece : model.shape().primitives)
            if (!piece.texture.empty()) pictures.insert(piece.texture);
    ASSERT_FALSE(pictures.empty());
    // Names from materials and from models are both taken relative to the content folder.
    for (const std::string& picture : pictures)
        EXPECT_TRUE(std::filesystem::is_regular_file(content / picture)) << picture;
}
