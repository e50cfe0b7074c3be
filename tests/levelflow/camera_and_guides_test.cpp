#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "level_scene.h"
#include "levelflow/off_screen_marker.h"
#include "levelflow/pointer.h"
#include "platform/ui/image.h"

using namespace levelflow_test;

namespace {

bool near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

}  // namespace

TEST(Pointer, FacesItsTargetAfterTheFrameMoves) {
    fw::World world;
    fw::GameObject& target = world.createObject("Target");
    target.transform.setPosition({10, 0, 0});
    Pointer& arrow = world.createObject("Arrow").addComponent<Pointer>();
    world.step(1 / kFps);
    EXPECT_TRUE(near(arrow.transform().forward(), glm::vec3(0, 0, 1))) << "no target yet";
    arrow.point = target;
    world.step(1 / kFps);
    EXPECT_TRUE(near(arrow.transform().forward(), glm::vec3(1, 0, 0)));
    target.transform.setPosition({0, 0, -4});
    world.step(1 / kFps);
    EXPECT_TRUE(near(arrow.transform().forward(), glm::vec3(0, 0, -1)));
    // Far below it or right under it, the arrow stays flat: it points along the ground.
    arrow.transform().setPosition({0, 2.3f, 0});
    target.transform.setPosition({-3, 0, 0});
    world.step(1 / kFps);
    EXPECT_TRUE(near(arrow.transform().forward(), glm::vec3(-1, 0, 0)));
    target.transform.setPosition({0, -5, 0});
    world.step(1 / kFps);
    EXPECT_TRUE(near(arrow.transform().forward(), glm::vec3(-1, 0, 0))) << "keeps its heading";
}

TEST(RotateAroundObject, OrbitsByTheAnglePerFrameWhateverTheFrameTime) {
    fw::World world;
    fw::GameObject& centre = world.createObject("Centre");
    centre.transform.setPosition({1, 0, 1});
    RotateAroundObject& orbit = world.createObject("Orbiter").addComponent<RotateAroundObject>();
    orbit.transform().setPosition({6, 0, 1});
    orbit.player = centre;
    orbit.axis = {0, 1, 0};
    orbit.angle = 90;
    world.step(0.01f);
    EXPECT_TRUE(near(orbit.transform().position(), glm::vec3(1, 0, -4)));
    world.step(0.2f);
    EXPECT_TRUE(near(orbit.transform().position(), glm::vec3(-4, 0, 1)));
    EXPECT_TRUE(near(orbit.transform().forward(), glm::vec3(0, 0, -1))) << "it turns with the orbit";
}

TEST(CameraEffects, RotationTakesTheChaseTargetAndStopGivesTheCameraBack) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {});
    world.step(1 / kFps);
    scene.gm->StopCameraRotation();
    EXPECT_TRUE(scene.chase->enabled()) << "stopping without an orbit leaves the chase camera on";
    EXPECT_FALSE(scene.orbit->enabled());

    scene.gm->StartCameraRotation();
    EXPECT_EQ(scene.orbit->player.get(), scene.player);
    EXPECT_EQ(scene.orbit->axis, glm::vec3(0, 1, 0));
    EXPECT_EQ(scene.orbit->angle, 1.0f);
    EXPECT_TRUE(scene.orbit->enabled());
    EXPECT_FALSE(scene.chase->enabled());
    const glm::vec3 before = scene.camera->transform.position();
    world.step(1 / kFps);
    EXPECT_NE(scene.camera->transform.position(), before);
    EXPECT_NEAR(glm::length(scene.camera->transform.position()), glm::length(before), 1e-4f);

    scene.gm->StopCameraRotation();
    EXPECT_FALSE(scene.orbit->enabled());
    EXPECT_TRUE(scene.chase->enabled());
}

TEST(CameraEffects, CameraDelayHoldsHalfASecondUnlessTheLevelEnded) {
    for (bool concluded : {false, true}) {
        fw::World world;
        const LevelScene scene = buildLevelScene(world, {});
        world.step(1 / kFps);
        scene.gm->CameraDelay();
        EXPECT_FALSE(scene.chase->enabled());
        world.run(0.2f, kFps);
        if (concluded) scene.gm->ShowFailedPopUp();
        world.run(0.2f, kFps);
        EXPECT_FALSE(scene.chase->enabled());
        world.run(0.2f, kFps);
        EXPECT_EQ(scene.chase->enabled(), !concluded) << concluded;
    }
}

TEST(CameraEffects, FadeOutHidesTheJoystickAndFadesTheBlackScreenAway) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {});
    world.step(1 / kFps);
    const fw::Image& cover = *scene.blackScreen->getComponent<fw::Image>();
    scene.blackScreen->SetActive(false);
    scene.gm->ShowFadeOut(1.0f);
    EXPECT_TRUE(scene.gm->prestate);
    EXPECT_FALSE(scene.joystick->activeSelf());
    EXPECT_TRUE(scene.blackScreen->activeSelf());
    world.run(0.9f, kFps);
    EXPECT_EQ(cover.crossFadeAlpha(), 1.0f);
    world.run(1.1f, kFps);
    EXPECT_NEAR(cover.crossFadeAlpha(), 0.5f, 0.05f);
    world.time().setTimeScale(0);
    world.run(1.0f, kFps);
    EXPECT_EQ(cover.crossFadeAlpha(), 0.0f) << "the fade ignores the time scale";
    EXPECT_TRUE(scene.blackScreen->activeSelf()) << "its hiding waits in game time";
    world.time().setTimeScale(1);
    world.run(1.1f, kFps);
    EXPECT_FALSE(scene.blackScreen->activeSelf());
    EXPECT_FALSE(scene.joystick->activeSelf()) << "the joystick stays hidden";

    scene.gm->ShowFadeOut(0.0f);
    EXPECT_FALSE(scene.gm->prestate);
}

TEST(OffScreenMarker, PutsTheDotAtTheEdgeTowardsATargetOutOfViewAndNowhereForOneInView) {
    fw::World world;
    fw::GameObject& camera = world.createObject("Camera");  // at the origin, looking along +Z
    const struct {
        const char* where;
        glm::vec3 target;
        std::optional<glm::vec2> dot;
    } cases[] = {
        {"ahead", {0, 0, 10}, std::nullopt},
        {"ahead, up to the corner", {9, 5, 10}, std::nullopt},
        {"far right", {30, 0, 10}, glm::vec2(1240, 360)},
        {"far left and a bit down", {-30, -2, 10}, std::nullopt},  // checked for its side below
        {"high above", {0, 40, 10}, glm::vec2(640, 680)},
        {"right behind", {0, 0, -10}, glm::vec2(640, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const auto dot = OffScreenMarker::edgePoint(camera.transform, 60.0f, c.target);
        if (std::string(c.where).starts_with("far left")) {
            ASSERT_TRUE(dot.has_value());
            EXPECT_FLOAT_EQ(dot->x, 40.0f);
            EXPECT_LT(dot->y, 360.0f);
            continue;
        }
        ASSERT_EQ(dot.has_value(), c.dot.has_value());
        if (dot) {
            EXPECT_TRUE(glm::all(glm::epsilonEqual(*dot, *c.dot, 0.5f))) << dot->x << ", " << dot->y;
        }
    }
}

TEST(OffScreenMarker, FollowsTheFirstShownGuideAndHidesWithoutOne) {
    fw::World world;
    fw::GameObject& camera = world.createObject("Camera");
    fw::GameObject& car = world.createObject("Car");
    car.transform.setPosition({-50, 0, 5});
    fw::GameObject& quay = world.createObject("Quay");
    quay.transform.setPosition({0, 0, 30});
    Pointer& walking = world.createObject("WalkerArrow").addComponent<Pointer>();
    Pointer& driving = world.createObject("CarArrow").addComponent<Pointer>();
    walking.point = car;
    driving.point = quay;
    OffScreenMarker& marker = world.createObject("Marker").addComponent<OffScreenMarker>();
    marker.view = camera;
    marker.guides = {walking, driving};
    marker.dot = world.createObject("Dot", &marker.gameObject()).addComponent<fw::Image>();
    world.step(1 / kFps);
    ASSERT_TRUE(marker.dot->gameObject().activeSelf()) << "the car is out of view, to the left";
    EXPECT_LT(marker.dot->screenRect.x, 100.0f);
    walking.gameObject().SetActive(false);
    world.step(1 / kFps);
    EXPECT_FALSE(marker.dot->gameObject().activeSelf()) << "the quay ahead is in view";
    driving.gameObject().SetActive(false);
    quay.transform.setPosition({0, 0, -30});
    world.step(1 / kFps);
    EXPECT_FALSE(marker.dot->gameObject().activeSelf()) << "no guide shown: nowhere to go";
}
