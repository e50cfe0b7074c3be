#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "offscreen_game.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitive_mesh.h"

// What the scene costs GL: pieces out of view are not drawn, and copies of a small mesh (a splash's
// droplets) are drawn with one call, looking as they do one by one.
namespace window_test {
namespace {

// An empty world seen from the origin along +Z, with objects placed in it.
class HandMadeScene : public ::testing::Test {
protected:
    HandMadeScene() { game.world().createObject("Eye").addComponent<fw::Camera>(); }

    fw::GameObject& cube(const std::string& name, glm::vec3 position) {
        fw::GameObject& object = game.world().createObject(name);
        object.transform.localPosition = position;
        object.addComponent<fw::MeshRenderer>();
        return object;
    }
    fw::DrawCounts drawnScene() {
        game.draw();
        return game.renderer().scene().counts();
    }

    OffscreenGame game;
};

TEST_F(HandMadeScene, OnlyPiecesInViewAreDrawn) {
    const long cubeTriangles = static_cast<long>(fw::PrimitiveMesh::cube().indices.size() / 3);
    cube("Ahead", {0, 0, 10});
    EXPECT_EQ(drawnScene().triangles, cubeTriangles);
    cube("Behind", {0, 0, -10});
    cube("Far beside", {200, 0, 10});
    cube("Past the far plane", {0, 0, 2000});
    EXPECT_EQ(drawnScene().triangles, cubeTriangles);
    cube("Across the edge", {9.8f, 0, 10});  // the view is 9.75 across at its near side
    const fw::DrawCounts counts = drawnScene();
    EXPECT_EQ(counts.triangles, 2 * cubeTriangles);
    EXPECT_EQ(counts.drawCalls, 1) << "two white cubes are one run of one small mesh in one surface";
}

TEST_F(HandMadeScene, CopiesOfASmallMeshInDifferentColoursAreOneDrawEachInItsOwnColour) {
    // Red, green and blue side by side, then a see-through white one in front of the green.
    const fw::Material red{"red", {1, 0, 0, 1}}, green{"green", {0, 1, 0, 1}}, blue{"blue", {0, 0, 1, 1}},
        glass{"glass", {1, 1, 1, 0.5f}};
    cube("Red", {-1.5f, 0, 6}).getComponent<fw::MeshRenderer>()->material = &red;
    cube("Green", {0, 0, 6}).getComponent<fw::MeshRenderer>()->material = &green;
    cube("Blue", {1.5f, 0, 6}).getComponent<fw::MeshRenderer>()->material = &blue;
    const fw::Picture solid = game.draw();
    EXPECT_EQ(game.renderer().scene().counts().drawCalls, 1);
    cube("Glass", {0, 0, 4}).getComponent<fw::MeshRenderer>()->material = &glass;
    const fw::Picture seen = game.draw();
    EXPECT_EQ(game.renderer().scene().counts().drawCalls, 2) << "the opaque run, then the see-through cube";
    cube("Glass 2", {-0.8f, 0, 4}).getComponent<fw::MeshRenderer>()->material = &glass;
    game.draw();
    EXPECT_EQ(game.renderer().scene().counts().drawCalls, 2) << "two see-through cubes are one run";

    // Each cube's middle on screen (the view mirrors x: +X is to the right).
    const auto middleOf = [&](glm::vec3 at) {
        const glm::vec4 clip = game.renderer().scene().viewProjection() * glm::vec4(at, 1.0f);
        const glm::vec2 screen = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(1280, 720);
        return glm::ivec2(static_cast<int>(screen.x), static_cast<int>(720 - screen.y));
    };
    const glm::vec4 left = solid.at(middleOf({-1.5f, 0, 5.5f})), middle = solid.at(middleOf({0, 0, 5.5f})),
                    right = solid.at(middleOf({1.5f, 0, 5.5f}));
    EXPECT_GT(left.r, 2 * (left.g + left.b)) << "red";
    EXPECT_GT(middle.g, 2 * (middle.r + middle.b)) << "green";
    EXPECT_GT(right.b, 2 * (right.r + right.g)) << "blue";
    const glm::vec4 behindGlass = seen.at(middleOf({0, 0, 3.5f}));
    EXPECT_GT(behindGlass.g, behindGlass.r + 0.1f) << "green shows through the half-clear white";
    EXPECT_GT(behindGlass.r, middle.r + 0.2f) << "whitened by it";
}

// A model is read when first drawn; the faults that keep it from being read go to the world's log
// then, once, and it draws nothing.
TEST_F(HandMadeScene, AModelFoundBrokenWhenFirstDrawnLogsItsFaultsOnceAndDrawsNothing) {
    int reads = 0;
    const fw::Model broken("props/broken", "models/props/broken.gltf", [&](std::vector<std::string>& faults) {
        ++reads;
        faults.push_back("models/props/broken.gltf: /buffers/0/uri: expected a buffer file, found none");
        return fw::ModelShape{};
    });
    cube("Ahead", {0, 0, 10}).getComponent<fw::MeshRenderer>()->model = &broken;
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(drawnScene().triangles, 0);
    EXPECT_EQ(drawnScene().triangles, 0);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(game.world().log().count(
                  "models/props/broken.gltf: /buffers/0/uri: expected a buffer file, found none"),
              1u);
}

TEST_F(HandMadeScene, ASplashsDropletsAreOneDrawAndShowWhereEachWouldBe) {
    const long beadTriangles = static_cast<long>(fw::PrimitiveMesh::named("bead").indices.size() / 3);
    fw::GameObject& splash = game.world().createObject("Splash");
    splash.transform.localPosition = {0, -0.5f, 4};
    splash.addComponent<fw::ParticleSystem>();
    const fw::Picture sky = game.draw();
    const fw::DrawCounts counts = game.renderer().scene().counts();
    EXPECT_EQ(counts.drawCalls, 1);
    EXPECT_EQ(counts.triangles, 14 * beadTriangles);

    // Each droplet lands where its own matrix puts it: near the middle, pale against the sky.
    const glm::mat4 viewProjection = game.renderer().scene().viewProjection();
    const glm::vec4 clip = viewProjection * glm::vec4(splash.transform.position(), 1.0f);
    const glm::vec2 screen = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(1280, 720);
    const glm::ivec2 around{static_cast<int>(screen.x), static_cast<int>(720 - screen.y)};
    const glm::vec4 skyColor = sky.at({5, 5});
    const int pale = countPixels(sky, around - glm::ivec2(150), around + glm::ivec2(150), [&](glm::vec4 c) {
        return glm::distance(c, skyColor) > 0.08f;
    });
    EXPECT_GT(pale, 200) << "droplets drawn around the splash";
    EXPECT_EQ(countPixels(sky, {0, 0}, {1280, 200}, [&](glm::vec4 c) { return glm::distance(c, skyColor) > 0.08f; }),
              0)
        << "nothing far above it";
}

}  // namespace
}  // namespace window_test
