/*
 * Checks what guides the player's eye: the arrow that turns to a target, the camera's orbit, pause
 * and fade, and the dot at the screen's edge for a target out of view. Each test builds its own
 * world, places objects, runs frames and then reads transforms, enabled flags or screen
 * rectangles. Arrows and marker react only when a frame runs, so a moved target needs a step
 * before the next check. The marker is tested both through its static edge calculation and as a
 * component that picks a guide, looks through a lens and keeps clear of widgets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "level_scene.h"
#include "levelflow/off_screen_marker.h"
#include "levelflow/pointer.h"
#include "platform/render/camera.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/mediation_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

using namespace levelflow_test;

namespace {

// Compares each axis with an absolute tolerance, since turning by angles leaves small rounding
// errors that an exact comparison would reject.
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
    // The straight line to the target would dip by 2.3 over a distance of 3. The expected heading
    // has no such dip, so the height difference must be left out.
    target.transform.setPosition({-3, 0, 0});
    world.step(1 / kFps);
    EXPECT_TRUE(near(arrow.transform().forward(), glm::vec3(-1, 0, 0)));
    // Now the target differs from the arrow in height alone. With the height left out no direction
    // remains, so the last heading has to stand.
    target.transform.setPosition({0, -5, 0});
    world.step(1 / kFps);
    EXPECT_TRUE(near(arrow.transform().forward(), glm::vec3(-1, 0, 0))) << "keeps its heading";
}

TEST(RotateAroundObject, OrbitsByTheAnglePerFrameWhateverTheFrameTime) {
    fw::World world;
    fw::GameObject& centre = world.createObject("Centre");
    centre.transform.setPosition({1, 0, 1});
    RotateAroundObject& orbit = world.createObject("Orbiter").addComponent<RotateAroundObject>();
    // The offset from the centre is (5, 0, 0). A quarter turn about +Y makes it (0, 0, -5), which
    // is position (1, 0, -4), and the next makes it (-5, 0, 0), which is (-4, 0, 1).
    orbit.transform().setPosition({6, 0, 1});
    orbit.player = centre;
    orbit.axis = {0, 1, 0};
    orbit.angle = 90;
    world.step(0.01f);
    EXPECT_TRUE(near(orbit.transform().position(), glm::vec3(1, 0, -4)));
    // Twenty times the previous frame time, yet the same 90 degrees: the angle counts per frame
    // and not per second.
    world.step(0.2f);
    EXPECT_TRUE(near(orbit.transform().position(), glm::vec3(-4, 0, 1)));
    EXPECT_TRUE(near(orbit.transform().forward(), glm::vec3(0, 0, -1))) << "it turns with the orbit";
}

TEST(CameraEffects, RotationTakesTheChaseTargetAndStopGivesTheCameraBack) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {});
    world.step(1 / kFps);
    // Stopping is tried first without a start, because a level may end without the orbit ever
    // having run; it must not switch the chase camera off.
    scene.gm->StopCameraRotation();
    EXPECT_TRUE(scene.chase->enabled()) << "stopping without an orbit leaves the chase camera on";
    EXPECT_FALSE(scene.orbit->enabled());

    scene.gm->StartCameraRotation();
    EXPECT_EQ(scene.orbit->player.get(), scene.player);
    EXPECT_EQ(scene.orbit->axis, glm::vec3(0, 1, 0));
    EXPECT_EQ(scene.orbit->angle, 1.0f);
    EXPECT_TRUE(scene.orbit->enabled());
    EXPECT_FALSE(scene.chase->enabled());
    // Taken before any frame has run with the orbit on, so it is still the place where the chase
    // camera left the view.
    const glm::vec3 before = scene.camera->transform.position();
    world.step(1 / kFps);
    EXPECT_NE(scene.camera->transform.position(), before);
    // These lengths are distances from the world's origin, not from the player. They stay equal
    // because the orbit's vertical axis passes through the origin, so the check relies on the
    // scene's player standing at x = z = 0.
    EXPECT_NEAR(glm::length(scene.camera->transform.position()), glm::length(before), 1e-4f);

    scene.gm->StopCameraRotation();
    EXPECT_FALSE(scene.orbit->enabled());
    EXPECT_TRUE(scene.chase->enabled());
}

TEST(CameraEffects, CameraDelayHoldsHalfASecondUnlessTheLevelEnded) {
    // The same timeline runs twice: the chase camera is still off after 0.4 s and is looked at
    // again after 0.6 s, on either side of the half second.
    for (bool concluded : {false, true}) {
        fw::World world;
        const LevelScene scene = buildLevelScene(world, {});
        world.step(1 / kFps);
        scene.gm->CameraDelay();
        EXPECT_FALSE(scene.chase->enabled());
        world.run(0.2f, kFps);
        // The level ends 0.2 s into the wait, after the delay was started. The outcome therefore
        // has to count when the wait is over, not just when it begins.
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
    // Hidden beforehand, so that finding it active below proves the fade itself brought it up.
    scene.blackScreen->SetActive(false);
    scene.gm->ShowFadeOut(1.0f);
    EXPECT_TRUE(scene.gm->prestate);
    EXPECT_FALSE(scene.joystick->activeSelf());
    EXPECT_TRUE(scene.blackScreen->activeSelf());
    world.run(0.9f, kFps);
    // Exactly 1, as the first second is a wait at full black and the fade has not begun.
    EXPECT_EQ(cover.crossFadeAlpha(), 1.0f);
    world.run(1.1f, kFps);
    // 2 s have passed, one of waiting and one of fading. Half the black is gone, so the fade takes
    // about 2 s and ends near 3 s.
    EXPECT_NEAR(cover.crossFadeAlpha(), 0.5f, 0.05f);
    // Stopping game time here tells the two clocks apart: the fade reaches 0 during the next
    // second, while the hiding is still held at 2 s of game time and comes only after another 1.1
    // s.
    world.time().setTimeScale(0);
    world.run(1.0f, kFps);
    EXPECT_EQ(cover.crossFadeAlpha(), 0.0f) << "the fade ignores the time scale";
    EXPECT_TRUE(scene.blackScreen->activeSelf()) << "its hiding waits in game time";
    world.time().setTimeScale(1);
    world.run(1.1f, kFps);
    EXPECT_FALSE(scene.blackScreen->activeSelf());
    EXPECT_FALSE(scene.joystick->activeSelf()) << "the joystick stays hidden";

    // With 0 there is no pre-state to sit through: the flag is already down when the call returns,
    // without a frame being run.
    scene.gm->ShowFadeOut(0.0f);
    EXPECT_FALSE(scene.gm->prestate);
}

TEST(OffScreenMarker, PutsTheDotAtTheEdgeTowardsATargetOutOfViewAndNowhereForOneInView) {
    fw::World world;
    fw::GameObject& camera = world.createObject("Camera");  // at the origin, looking along +Z
    // At a depth of 10 this lens shows 10 · tan 30° = 5.8 up and down, and 16/9 of that, 10.3, to
    // each side. So (9, 5) is just inside the view while 30 to the right or 40 up is well outside.
    const glm::mat4 lens =
        camera.addComponent<fw::Camera>().projection(1280.0f / 720.0f);  // 60 degrees up and down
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
        const auto dot = OffScreenMarker::edgePoint(camera.transform, lens, c.target);
        // Picked out by the start of its label, so renaming that case would send it to the general
        // check, which expects no dot for it. Its line falls 2 for every 30 to the left, so over
        // 600 to the edge the dot drops about 40 below the middle.
        if (std::string(c.where).starts_with("far left")) {
            ASSERT_TRUE(dot.has_value());
            EXPECT_FLOAT_EQ(dot->x, 40.0f);
            EXPECT_LT(dot->y, 360.0f);
            continue;
        }
        // Asserted before the values are compared, so that neither optional is read while empty.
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
    // The order is the priority: the walking arrow leads as long as it is shown, even though both
    // have a target.
    marker.guides = {walking, driving};
    marker.dot = world.createObject("Dot", &marker.gameObject()).addComponent<fw::Image>();
    world.step(1 / kFps);
    ASSERT_TRUE(marker.dot->gameObject().activeSelf()) << "the car is out of view, to the left";
    EXPECT_LT(marker.dot->screenRect.x, 100.0f);
    walking.gameObject().SetActive(false);
    world.step(1 / kFps);
    EXPECT_FALSE(marker.dot->gameObject().activeSelf()) << "the quay ahead is in view";
    driving.gameObject().SetActive(false);
    // Moved behind the camera, where a followed target would get a dot. Left ahead, the dot would
    // stay hidden anyway and the check would prove nothing.
    quay.transform.setPosition({0, 0, -30});
    world.step(1 / kFps);
    EXPECT_FALSE(marker.dot->gameObject().activeSelf()) << "no guide shown: nowhere to go";
}

namespace {

// A marker for a view at the origin looking along +Z, guiding to a buoy 10 m ahead at the given angles
// to the right and up, after one frame.
const OffScreenMarker& markerOfABuoy(fw::World& world, fw::GameObject& view, float degreesRight,
                                     float degreesUp) {
    fw::GameObject& buoy = world.createObject("Buoy");
    // An offset of depth times the tangent gives the angle seen from the origin: 35 degrees at a
    // depth of 10 is 7 to the right.
    buoy.transform.setPosition({10.0f * std::tan(glm::radians(degreesRight)),
                                10.0f * std::tan(glm::radians(degreesUp)), 10.0f});
    Pointer& arrow = world.createObject("Arrow").addComponent<Pointer>();
    arrow.point = buoy;
    OffScreenMarker& marker = world.createObject("Marker").addComponent<OffScreenMarker>();
    marker.view = view;
    marker.guides = {arrow};
    marker.dot = world.createObject("Dot", &marker.gameObject()).addComponent<fw::Image>();
    // The frame has to run before returning, as callers read the dot straight away. The world owns
    // the marker, so the reference is good only while that world lives.
    world.step(1 / kFps);
    return marker;
}

}  // namespace

// The marker sees what the view shows: through the view's own lens, else the lens the scene is drawn
// through, at the field of view it has at the time. A target 35 degrees to the right is in a 60 degree
// view (which reaches 46 degrees to the sides) and out of a 30 degree one (26 degrees).
TEST(OffScreenMarker, SeesThroughTheLensTheSceneIsDrawnWithAtItsFieldOfView) {
    const struct {
        const char* lenses;
        float ownLens;    // 0: the view has none
        float sceneLens;  // a camera elsewhere; 0: none
        bool marked;
    } cases[] = {
        {"no lens anywhere: the default 60 degrees", 0, 0, false},
        {"a narrow lens of its own", 30, 0, true},
        {"the scene's narrow lens", 0, 30, true},
        {"its own wide lens before the scene's", 90, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lenses);
        fw::World world;
        fw::GameObject& view = world.createObject("View");
        if (c.ownLens > 0) view.addComponent<fw::Camera>().fieldOfView = c.ownLens;
        if (c.sceneLens > 0) world.createObject("Lens").addComponent<fw::Camera>().fieldOfView = c.sceneLens;
        const OffScreenMarker& marker = markerOfABuoy(world, view, 35.0f, 0.0f);
        EXPECT_EQ(marker.dot->gameObject().activeSelf(), c.marked);
        if (c.marked) EXPECT_GT(marker.dot->screenRect.x, 1100.0f) << "at the right edge";
        // With two cameras this must find the view's own, since changing the scene's would not
        // move the dot. The case without any lens has nothing to change and skips this part.
        if (fw::Camera* zoom = world.findObjectOfType<fw::Camera>()) {
            // The field of view is the vertical one. At 16:9, 90 degrees reaches about 60 to the
            // side and takes the buoy in, while 20 degrees reaches about 17 and leaves it out, so
            // each case must flip.
            zoom->fieldOfView = c.marked ? 90.0f : 20.0f;  // as a speed lens widens or narrows it
            world.step(1 / kFps);
            EXPECT_NE(marker.dot->gameObject().activeSelf(), c.marked) << "after the lens changed";
        }
    }
}

// The scene fills the whole window while the 1280×720 screen is fitted into it, so the window's shape
// decides what is in view: a narrow window shows less to the sides and a wide one more. The default
// lens reaches 30 degrees up and down, and to the sides 45.8 degrees at 16:9, 37.6 at 4:3 and 51.3 at
// 844×390.
TEST(OffScreenMarker, JudgesTheViewByTheWindowTheSceneIsDrawnInto) {
    const struct {
        const char* window;
        glm::vec2 size;
        float degreesRight;
        float degreesUp;
        bool marked;
    } cases[] = {
        {"16:9, 40 degrees right", {1280, 720}, 40, 0, false},
        {"4:3, 40 degrees right: past the drawn side", {1024, 768}, 40, 0, true},
        {"4:3, 35 degrees right", {1024, 768}, 35, 0, false},
        {"4:3, 25 degrees up: drawn above the fitted screen", {1024, 768}, 0, 25, false},
        {"844x390, 48 degrees right: drawn beside the fitted screen", {844, 390}, 48, 0, false},
        {"844x390, 55 degrees right", {844, 390}, 55, 0, true},
        {"390x844, 20 degrees right", {390, 844}, 20, 0, true},
        {"a minimised window: as at 16:9", {0, 0}, 40, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        fw::World world;
        // Set before the marker's first frame, which is the one that judges the view.
        world.application().screenSize = c.size;
        const OffScreenMarker& marker =
            markerOfABuoy(world, world.createObject("View"), c.degreesRight, c.degreesUp);
        ASSERT_EQ(marker.dot->gameObject().activeSelf(), c.marked);
        if (c.marked) {
            // The rectangle starts at the dot's corner, so half its size is added to get the
            // centre.
            const glm::vec2 centre = glm::vec2(marker.dot->screenRect) + OffScreenMarker::kDotSize / 2;
            // The same numbers hold for each window shape because the dot is placed in the
            // 1280×720 screen, not in window pixels. The cases that show a dot are all level with
            // the view, hence the middle height.
            EXPECT_NEAR(centre.x, 1240.0f, 0.5f) << "at the right edge of the fitted screen";
            EXPECT_NEAR(centre.y, 360.0f, 0.5f) << "level with the view";
        }
    }
}

// The dot lies on the line from the window's centre towards the target as the window shows it: a target
// past a corner of the view, on the window's diagonal, on a 16:9 and a 4:3 window.
TEST(OffScreenMarker, PointsFromTheCentreAlongTheWindowsDiagonal) {
    fw::World world;
    fw::GameObject& camera = world.createObject("Camera");
    const fw::Camera lens;
    for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1024, 768)}) {
        SCOPED_TRACE(window.x);
        const glm::mat4 projection = lens.projection(window.x / window.y);
        // Twice as far out as the corner of the view, in the camera's axes.
        const glm::vec3 pastCorner{2.0f * 10.0f / projection[0][0], 2.0f * 10.0f / projection[1][1], 10.0f};
        const auto dot = OffScreenMarker::edgePoint(camera.transform, projection, pastCorner, window);
        ASSERT_TRUE(dot.has_value());
        const glm::vec2 fromCentre = *dot - glm::vec2(640, 360);
        EXPECT_NEAR(fromCentre.x / fromCentre.y, window.x / window.y, 1e-3f);
        // The top is met before the side: 320 up along the diagonal goes 569 across at 16:9 and
        // 427 at 4:3, both short of the 600 to the right edge.
        EXPECT_NEAR(dot->y, 680.0f, 0.5f) << "at the top edge";
    }
}

namespace {

// Rectangles are x, y, width and height. The comparisons are strict, so two that merely touch
// along an edge do not overlap, and a dot may sit flush against a widget.
bool overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace

// The dot never covers a shown HUD widget: it goes the shortest way round it and stays on the screen;
// a hidden widget takes no room.
TEST(OffScreenMarker, KeepsTheDotOffTheShownButtonsAndPanelsItIsToKeepClear) {
    fw::World world;
    fw::GameObject& camera = world.createObject("Camera");
    fw::GameObject& place = world.createObject("Place");
    Pointer& arrow = world.createObject("Arrow").addComponent<Pointer>();
    arrow.point = place;
    OffScreenMarker& marker = world.createObject("Marker").addComponent<OffScreenMarker>();
    marker.view = camera;
    marker.guides = {arrow};
    marker.dot = world.createObject("Dot", &marker.gameObject()).addComponent<fw::Image>();
    // The view has no camera of its own and the scene has none either, so the marker falls back to
    // the default lens. This one must match it for the edge points below to be comparable.
    const glm::mat4 lens = fw::Camera{}.projection(1280.0f / 720.0f);  // 60 degrees up and down
    const glm::vec4 info{1160, 500, 100, 100}, pause{1160, 620, 100, 80}, pick{1000, 160, 220, 100};
    for (const glm::vec4& rect : {info, pause, pick}) {
        fw::GameObject& widget = world.createObject("Widget");
        widget.addComponent<fw::Button>().screenRect = rect;
        marker.keepClear.push_back(widget);
    }
    const struct {
        const char* where;
        glm::vec3 target;
    } cases[] = {
        {"right, level with the info button", {30, 5.3f, 10}},
        {"the top right corner, on the pause button", {60, 20, 10}},
        {"right, level with the pick button", {30, -4.2f, 10}},
        {"far right, between the buttons", {30, 0.5f, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        place.transform.setPosition(c.target);
        world.step(1 / kFps);
        ASSERT_TRUE(marker.dot->gameObject().activeSelf());
        const glm::vec4 dot = marker.dot->screenRect;
        const auto edge = OffScreenMarker::edgePoint(camera.transform, lens, c.target);
        // Each widget is checked, not just the one the target lines up with, because stepping
        // aside from one may push the dot onto its neighbour: info and pause are only 20 apart.
        for (const glm::vec4& rect : {info, pause, pick})
            EXPECT_FALSE(overlap(dot, rect)) << dot.x << ", " << dot.y;
        EXPECT_GE(dot.x, 0.0f);
        EXPECT_LE(dot.x + dot.z, 1280.0f);
        EXPECT_GE(dot.y, 0.0f);
        EXPECT_LE(dot.y + dot.w, 720.0f);
        // The dot is square, so half its width serves for both axes. Without this bound a dot
        // parked far from the target's direction would pass as clear.
        EXPECT_LT(glm::distance(glm::vec2(dot.x, dot.y) + dot.z / 2, *edge), 200.0f)
            << "it stays near the edge point";
    }
    // The banner ad at the top is kept clear as well.
    world.ads().Initialize();
    world.ads().ShowBanner(fw::BannerPosition::Top, fw::BannerType::Smart);
    // Straight up, so the edge point is (640, 680), at the top middle. The banner is not in the
    // keep-clear list; the marker has to take it into account by itself.
    place.transform.setPosition({0, 40, 10});
    world.step(1 / kFps);
    EXPECT_FALSE(overlap(marker.dot->screenRect, fw::AdOverlay::bannerRect(fw::BannerPosition::Top)))
        << marker.dot->screenRect.x << ", " << marker.dot->screenRect.y;
    EXPECT_GT(marker.dot->screenRect.y, 560.0f) << "just below the banner";
    world.ads().HideBanner();
    // Hidden, the info button takes no room: the dot sits on the edge point again.
    marker.keepClear.front()->SetActive(false);
    // The first case's target again. Its edge point is (1240, 466), as 5.3 up for every 30 across
    // makes 106 over the 600 to the edge.
    place.transform.setPosition({30, 5.3f, 10});
    world.step(1 / kFps);
    const auto edge = OffScreenMarker::edgePoint(camera.transform, lens, {30, 5.3f, 10});
    EXPECT_FLOAT_EQ(marker.dot->screenRect.x + OffScreenMarker::kDotSize / 2, edge->x);
    EXPECT_FLOAT_EQ(marker.dot->screenRect.y + OffScreenMarker::kDotSize / 2, edge->y);
}
