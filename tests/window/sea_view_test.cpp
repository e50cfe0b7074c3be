#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "offscreen_game.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/water_surface.h"
#include "platform/window/window.h"
#include "platform/world/world.h"

// Off-screen pictures of a small sea built in code: a camera 3 m above the surface looking ahead and a
// little down, a sandy floor 8 m under it, and red boxes placed by each test.
namespace window_test {
namespace {

constexpr glm::ivec2 kSize{640, 360};

struct Sea {
    fw::World world;
    fw::Window window{OffscreenGame::settingsFor(kSize)};
    fw::Renderer renderer{bundledContent().directory()};
    fw::Material sand{"sand", {0.76f, 0.7f, 0.5f, 1.0f}, ""};
    fw::Material red{"red", {0.9f, 0.2f, 0.1f, 1.0f}, ""};
    fw::Camera* lens = nullptr;
    fw::WaterSurface* water = nullptr;

    Sea() {
        fw::GameObject& eye = world.createObject("Eye");
        eye.transform.localPosition = {0.0f, 3.0f, 0.0f};
        eye.transform.localRotation = glm::angleAxis(glm::radians(12.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        lens = &eye.addComponent<fw::Camera>();
        water = &world.createObject("Water").addComponent<fw::WaterSurface>();
        place("Floor", "plane", {0.0f, -8.0f, 200.0f}, {600.0f, 1.0f, 600.0f}, sand);
        world.step(OffscreenGame::kFrame);
    }
    fw::MeshRenderer& place(const std::string& name, const std::string& mesh, glm::vec3 at, glm::vec3 size,
                            const fw::Material& material) {
        fw::GameObject& object = world.createObject(name);
        object.transform.localPosition = at;
        object.transform.localScale = size;
        fw::MeshRenderer& renderer = object.addComponent<fw::MeshRenderer>();
        renderer.mesh = mesh;
        renderer.material = &material;
        return renderer;
    }
    fw::Picture draw() {
        renderer.draw(world, window.drawableSize());
        return renderer.readPixels(window.drawableSize());
    }
    // The pixel a point of the world is drawn at, in the last picture.
    glm::ivec2 pixelOf(glm::vec3 point) const {
        const glm::vec4 clip = renderer.scene().viewProjection() * glm::vec4(point, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x + 1.0f) * 0.5f * kSize.x),
                static_cast<int>((1.0f - ndc.y) * 0.5f * kSize.y)};
    }
};

float colorDistance(glm::vec4 a, glm::vec4 b) {
    return glm::length(glm::vec3(a) - glm::vec3(b));
}

// The pixels of a rectangle (from its top left, to excluded) that differ between two pictures.
int differing(const fw::Picture& a, const fw::Picture& b, glm::ivec2 from, glm::ivec2 to) {
    int count = 0;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x) count += colorDistance(a.at({x, y}), b.at({x, y})) > 0.02f ? 1 : 0;
    return count;
}

int differingRows(const fw::Picture& a, const fw::Picture& b, int fromRow, int toRow) {
    return differing(a, b, {0, fromRow}, {a.size.x, toRow});
}

// How much neighbouring pixels of a band differ on average: lines of light make it large, a smooth
// fade leaves it small.
float roughness(const fw::Picture& picture, int fromRow, int toRow) {
    float sum = 0.0f;
    int count = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 1; x < picture.size.x; ++x, ++count)
            sum += colorDistance(picture.at({x, y}), picture.at({x - 1, y}));
    return sum / static_cast<float>(count);
}

// The boxes' colour is measured on their faces towards the eye, with the moving light off.
TEST(SeaView, DepthAndDistanceFadeThingsUnderWaterIntoTheDeepAndThingsFarAboveItIntoTheSky) {
    Sea sea;
    sea.water->caustics = 0.0f;
    sea.water->ripples = 0.0f;
    const glm::vec3 near{-4.0f, -2.0f, 20.0f}, far{-4.0f, -2.0f, 120.0f}, deep{4.0f, -7.0f, 20.0f};
    const glm::vec3 highNear{8.0f, 4.0f, 30.0f}, highFar{40.0f, 30.0f, 380.0f};
    sea.place("Near", "cube", near, glm::vec3(2.0f), sea.red);
    sea.place("Far", "cube", far, glm::vec3(8.0f), sea.red);
    sea.place("Deep", "cube", deep, glm::vec3(2.0f), sea.red);
    sea.place("HighNear", "cube", highNear, glm::vec3(2.0f), sea.red);
    sea.place("HighFar", "cube", highFar, glm::vec3(24.0f), sea.red);
    const fw::Picture picture = sea.draw();
    const auto colourOf = [&](glm::vec3 centre, float half) {
        return picture.at(sea.pixelOf(centre - glm::vec3(0.0f, 0.0f, half * 0.99f)));
    };
    const glm::vec4 deepColor = sea.water->deepColor;
    const glm::vec4 sky = sea.lens->backgroundColor;
    EXPECT_LT(colorDistance(colourOf(far, 4.0f), deepColor), colorDistance(colourOf(near, 1.0f), deepColor) - 0.05f);
    EXPECT_LT(colorDistance(colourOf(deep, 1.0f), deepColor), colorDistance(colourOf(near, 1.0f), deepColor) - 0.03f);
    EXPECT_LT(colorDistance(colourOf(highFar, 12.0f), sky), colorDistance(colourOf(highNear, 1.0f), sky) - 0.2f);

    // Without a surface nothing fades: the near and the far box under water look alike.
    sea.water->setEnabled(false);
    const fw::Picture dry = sea.draw();
    EXPECT_LT(colorDistance(dry.at(sea.pixelOf(far - glm::vec3(0, 0, 3.96f))),
                       dry.at(sea.pixelOf(near - glm::vec3(0, 0, 0.99f)))),
              0.05f);
}

// A post standing out of the water is tinted below the surface and not above it, the line sharp
// across its faces however big their triangles are.
TEST(SeaView, APostAcrossTheSurfaceShowsASharpWaterline) {
    Sea sea;
    sea.water->caustics = 0.0f;
    sea.water->ripples = 0.0f;
    const glm::vec3 post{0.0f, 0.0f, 20.0f};
    sea.place("Post", "cube", post, {3.0f, 6.0f, 3.0f}, sea.red);
    const fw::Picture picture = sea.draw();
    const auto at = [&](float height) { return picture.at(sea.pixelOf({post.x, height, post.z - 1.49f})); };
    const float across = distance(at(0.15f), at(-0.15f));
    EXPECT_GT(across, 0.08f) << "the tint starts at the surface";
    EXPECT_LT(distance(at(0.15f), at(2.0f)), across / 4.0f) << "above it the face is alike";
    EXPECT_LT(distance(at(-0.15f), at(-2.0f)), across / 4.0f) << "and below it";
    EXPECT_LT(distance(at(-0.15f), sea.water->color), distance(at(0.15f), sea.water->color));
}

TEST(SeaView, TheSurfaceAndTheLightOnTheFloorMoveWithGameTimeAndOnlyUnderTheSky) {
    Sea sea;
    const fw::Picture first = sea.draw();
    EXPECT_EQ(differingRows(first, sea.draw(), 0, kSize.y), 0) << "the same time draws the same sea";
    const int horizon = sea.pixelOf({0.0f, 0.0f, 1000.0f}).y;
    ASSERT_GT(horizon, 20);
    sea.world.step(0.5f);
    const fw::Picture later = sea.draw();
    EXPECT_GT(differingRows(first, later, horizon + 10, kSize.y), kSize.x * 20) << "the water moved";
    EXPECT_EQ(differingRows(first, later, 0, horizon - 10), 0) << "the sky stays";

    sea.water->caustics = 0.0f;
    sea.water->ripples = 0.0f;
    const fw::Picture calmPicture = sea.draw();
    const float calm = roughness(calmPicture, kSize.y / 2, kSize.y);
    sea.water->caustics = 0.35f;
    EXPECT_GT(roughness(sea.draw(), kSize.y / 2, kSize.y), calm * 2.0f + 0.002f)
        << "light plays on the floor";
    sea.water->caustics = 0.0f;
    sea.water->ripples = 0.35f;
    EXPECT_GT(differingRows(calmPicture, sea.draw(), horizon + 10, kSize.y), kSize.x * 20)
        << "the surface glints";
}

// From under the surface the view has no sky: it clears to the deep water.
TEST(SeaView, BelowTheSurfaceTheSkyIsTheDeepWater) {
    Sea sea;
    const glm::ivec2 top{kSize.x / 2, 2};
    EXPECT_LT(colorDistance(sea.draw().at(top), sea.lens->backgroundColor), 0.02f);
    sea.lens->gameObject().transform.localPosition.y = -3.0f;
    EXPECT_LT(colorDistance(sea.draw().at(top), sea.water->deepColor), 0.02f);
}

// Seen from above, a shark lying along +Z swings its tail to the side and keeps its head where it is.
TEST(SeaView, ASwimmingModelSwaysItsTailAndNotItsHead) {
    Sea sea;
    sea.water->setEnabled(false);
    fw::GameObject& eye = sea.lens->gameObject();
    eye.transform.localPosition = {0.0f, 6.0f, 0.0f};
    eye.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    const fw::Model* shark = bundledContent().assets().model("beasts/shark");
    ASSERT_NE(shark, nullptr);
    fw::MeshRenderer& body = sea.place("Shark", "cube", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), sea.red);
    body.model = shark;
    sea.world.step(OffscreenGame::kFrame);
    const fw::Picture still = sea.draw();
    body.swim = {0.3f, 1.5f};
    const fw::Picture swaying = sea.draw();
    const auto changedAround = [&](float z) {
        const glm::ivec2 centre = sea.pixelOf({0.0f, 0.0f, z});
        return differing(still, swaying, centre - glm::ivec2(25), centre + glm::ivec2(25));
    };
    const int tail = changedAround(shark->shape().boundsMin.z + 0.3f);
    EXPECT_GT(tail, 60);
    EXPECT_LT(changedAround(shark->shape().boundsMax.z - 0.3f), tail / 4) << "the head";
    body.swim.y += 1.0f;
    EXPECT_GT(differingRows(swaying, sea.draw(), 0, kSize.y), 60) << "the wave runs on with its phase";
}

// Two sharks in one place draw their like pieces as one run while still; a swaying piece bends in its
// own space, so swaying they are drawn piece by piece.
TEST(SeaView, SwayingPiecesAreNotMergedIntoOneDraw) {
    Sea sea;
    sea.water->setEnabled(false);
    const fw::Model* shark = bundledContent().assets().model("beasts/shark");
    ASSERT_NE(shark, nullptr);
    fw::MeshRenderer* bodies[2];
    for (fw::MeshRenderer*& body : bodies) {
        body = &sea.place("Shark", "cube", {0.0f, 0.0f, 6.0f}, glm::vec3(1.0f), sea.red);
        body->model = shark;
    }
    sea.world.step(OffscreenGame::kFrame);
    const auto drawCalls = [&] {
        sea.draw();
        return sea.renderer.scene().counts().drawCalls;
    };
    const int still = drawCalls();
    for (fw::MeshRenderer* body : bodies) body->swim = {0.3f, 1.5f};
    const int swaying = drawCalls();
    EXPECT_LT(still, swaying) << "still, like pieces merge";
    EXPECT_EQ(swaying, 1 + 2 * static_cast<int>(shark->shape().primitives.size()))
        << "the floor and each piece";
}

}  // namespace
}  // namespace window_test
