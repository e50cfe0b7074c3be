/*
 * Runs a level's tour stage frame by frame in a small World and checks where the camera goes,
 * which captions show, what is hidden meanwhile and when the level moves on. TourScene builds the
 * scene; a test fills focusItems with shots before it first steps the world, then reads the result
 * back from the camera, the caption, the scene objects and the level. The expected numbers follow
 * from each shot's speed and duration and from the ten units between kShotStart and kFocus. The
 * last test needs no scene and reads a shot through the type registry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "levelflow/level_manager.h"
#include "levelflow/point_of_interests_in_level.h"
#include "levelflow/rotate_around_object.h"
#include "levelflow/tour_types.h"
#include "platform/camera/chase_camera.h"
#include "platform/reflect/type_registry.h"
#include "platform/world/world.h"

using namespace fw;
using Effect = CamSetUp::CamEffects;

namespace tour_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr glm::vec3 kFocus{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kShotStart{0.0f, 0.0f, -10.0f};

// A level whose first stage is the tour and whose second is the race; the level camera follows the
// player, and three scene objects are to be hidden during the tour.
struct TourScene {
    World world;
    GameObject* camera = nullptr;
    ChaseCamera* chase = nullptr;
    RotateAroundObject* orbit = nullptr;
    GameObject* player = nullptr;
    GameObject* focus = nullptr;
    GameObject* shotStart = nullptr;
    GameObject* captionPanel = nullptr;
    Text* caption = nullptr;
    LevelManager* level = nullptr;
    PointOfInterestsInLevel* tour = nullptr;
    GameObject* buoy = nullptr;   // shown before the tour
    GameObject* flag = nullptr;   // shown, a child of the buoy
    GameObject* ghost = nullptr;  // hidden before the tour

    TourScene() {
        world.construct([&] {
            player = &world.createObject("Player");
            // Far from both the focus and the shot start, so following the player and filming the
            // focus give clearly different camera positions.
            player->transform.setPosition({0.0f, 0.0f, 50.0f});
            camera = &world.createObject("LevelCamera");
            chase = &camera->addComponent<ChaseCamera>();
            chase->target = player;
            orbit = &camera->addComponent<RotateAroundObject>();
            orbit->setEnabled(false);
            focus = &world.createObject("Reef");
            focus->transform.setPosition(kFocus);
            shotStart = &world.createObject("ShotStart");
            shotStart->transform.setPosition(kShotStart);
            captionPanel = &world.createObject("InfoPanel");
            caption = &world.createObject("InfoText", captionPanel).addComponent<Text>();
            captionPanel->SetActive(false);
            buoy = &world.createObject("Buoy");
            flag = &world.createObject("Flag", buoy);
            ghost = &world.createObject("Ghost");
            ghost->SetActive(false);
            // Comes last because it hands out camera, captionPanel, caption, buoy, flag and ghost,
            // which are null until created above.
            buildLevel();
        });
    }

    void buildLevel() {
        GameObject& levelObject = world.createObject("Level1");
        level = &levelObject.addComponent<LevelManager>();
        GameObject& tourStage = world.createObject("Tour", &levelObject);
        // Both stages start inactive and nothing in this fixture or its tests switches them on,
        // which leaves that to the level.
        tourStage.SetActive(false);
        GameObject& raceStage = world.createObject("Race", &levelObject);
        raceStage.SetActive(false);
        level->actionPrefabs = {ActionPrefabContainer(0), ActionPrefabContainer(1)};
        level->actionPrefabs[0].prefab = tourStage;
        level->actionPrefabs[1].prefab = raceStage;
        tour = &tourStage.addComponent<PointOfInterestsInLevel>();
        tour->mainCamera = camera;
        tour->infoPanel = captionPanel;
        tour->infoText = caption;
        // The buoy is listed before its child, so the flag has to be remembered as shown even
        // though its parent is already hidden.
        tour->CutSceneInvisibles = {{buoy}, {flag}, {ghost}};
    }

    // Leaves distance at its default of 3, which is where the zoom-in test expects the camera to
    // stop.
    CamSetUp shot(Effect effect, float speed, float duration, std::string text = "",
                  bool change = false) const {
        CamSetUp made;
        made.CameraPosition = shotStart;
        made.centerOfFocus = focus;
        made.camEffect = effect;
        made.camSpeed = speed;
        made.duration = duration;
        made.infotext = std::move(text);
        made.changeText = change;
        return made;
    }

    float distanceToFocus() const { return glm::distance(camera->transform.position(), kFocus); }
    bool done() const { return level->prefabcounter == 1; }
    // Steps frames until the condition holds; the game time it took.
    float secondsUntil(const std::function<bool()>& condition, float limit = 30.0f) {
        // The limit runs on the same clock as the result, so that clock must advance for the loop
        // to give up.
        const float from = world.time().time();
        while (!condition() && world.time().time() - from < limit) world.step(kFrame);
        // Running out of time is not reported separately: the result is then at least the limit,
        // far outside what the callers accept.
        return world.time().time() - from;
    }
};

}  // namespace tour_test

using namespace tour_test;

TEST(Tour, ShotsMoveTheCameraByTheirEffect) {
    struct Case {
        const char* name;
        Effect effect;
        float speed;
        float distanceAfterOneSecond;
        float degreesSwept;  // about the focus, seen from above
    };
    // Each row is its speed applied for one second: 10 - 4 = 6 zooming in, 0 + 2 = 2 zooming out,
    // and 10 - 1 = 9 for the orbit, which also sweeps 60 degrees. The sweep of 0 for zooming out
    // means that the camera backs away towards the shot start's side.
    for (const Case& c : {Case{"zoom in from its start", Effect::ZOOM_IN, 4.0f, 6.0f, 0.0f},
                          Case{"zoom out from the focus itself", Effect::ZOOM_OUT, 2.0f, 2.0f, 0.0f},
                          Case{"orbit closing in", Effect::ROTATIE_AROUND, 1.0f, 9.0f, 60.0f}}) {
        SCOPED_TRACE(c.name);
        TourScene scene;
        scene.tour->focusItems.items = {scene.shot(c.effect, c.speed, 3.0f)};
        scene.world.run(1.0f);
        EXPECT_NEAR(scene.distanceToFocus(), c.distanceAfterOneSecond, 1e-3f);
        const glm::vec3 fromFocus = glm::normalize(scene.camera->transform.position() - kFocus);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp. The angle has no sign, so the direction of the orbit is not checked.
        const float swept =
            glm::degrees(std::acos(glm::clamp(glm::dot(fromFocus, glm::vec3(0, 0, -1)), -1.f, 1.f)));
        EXPECT_NEAR(swept, c.degreesSwept, 1.5f);
        EXPECT_GT(glm::dot(scene.camera->transform.forward(), -fromFocus), 0.999f) << "faces the focus";
        EXPECT_FALSE(scene.chase->enabled());
        EXPECT_EQ(scene.orbit->enabled(), c.effect == Effect::ROTATIE_AROUND);
    }
}

TEST(Tour, ZoomInStopsAtItsDistanceAndTheOrbitIsSwitchedOffAfterItsShot) {
    TourScene scene;
    scene.tour->focusItems.items = {scene.shot(Effect::ZOOM_IN, 4.0f, 2.5f),
                                    scene.shot(Effect::ROTATIE_AROUND, 2.0f, 1.0f)};
    // Closing from 10 to 3 units at 4 a second takes 1.75 s, so at 2.4 s the camera has stopped
    // though its 2.5 s shot still runs. It may overshoot by less than one frame's travel, 4 / 60
    // or about 0.07.
    scene.world.run(2.4f);
    EXPECT_LE(scene.distanceToFocus(), 3.0f);
    EXPECT_GT(scene.distanceToFocus(), 3.0f - 4.0f * kFrame);
    // Now 2.9 s in, 0.4 s into the orbit shot, whose speed of 2 must have become the orbit's
    // angle.
    scene.world.run(0.5f);
    EXPECT_TRUE(scene.orbit->enabled());
    EXPECT_EQ(scene.orbit->player, scene.focus);
    EXPECT_FLOAT_EQ(scene.orbit->angle, 2.0f);
    // At 3.9 s the shots have been over for 0.4 s, so the orbit must be off with its player
    // cleared and its angle back at 1.
    scene.world.run(1.0f);
    EXPECT_FALSE(scene.orbit->enabled());
    EXPECT_FALSE(scene.orbit->player);
    EXPECT_FLOAT_EQ(scene.orbit->angle, 1.0f);
}

TEST(Tour, FirstCaptionAlwaysShowsLaterOnesOnlyWhenTheyChangeIt) {
    TourScene scene;
    // The second shot asks for a change but has no text, and the third has text but asks for no
    // change, so neither may replace the first caption. The fourth has both and does.
    scene.tour->focusItems.items = {scene.shot(Effect::ZOOM_IN, 1.0f, 1.0f, "Reef ahead"),
                                    scene.shot(Effect::ZOOM_IN, 1.0f, 1.0f, "", true),
                                    scene.shot(Effect::ZOOM_IN, 1.0f, 1.0f, "Kept back"),
                                    scene.shot(Effect::ZOOM_IN, 1.0f, 1.0f, "Mind the rocks", true)};
    EXPECT_EQ(scene.tour->focusItems.getCameraFocus(3)->infotext, "Mind the rocks");
    EXPECT_EQ(scene.tour->focusItems.getCameraFocus(4), nullptr);
    const std::vector<std::string> shown = {"Reef ahead", "Reef ahead", "Reef ahead", "Mind the rocks"};
    // One frame gets the tour going, so the samples, a second apart, fall near the start of each
    // one-second shot.
    scene.world.step(kFrame);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(scene.captionPanel->activeSelf());
        EXPECT_EQ(scene.caption->text(), shown[i]);
        scene.world.run(1.0f);
    }
    // Covers the one-second wait after the last shot, with half a second to spare.
    scene.world.run(1.5f);
    ASSERT_TRUE(scene.done());
    EXPECT_TRUE(scene.captionPanel->activeSelf()) << "the tour leaves the caption up";
}

TEST(Tour, HandsTheCameraBackThenRestoresTheSceneAndReportsDoneOneSecondLater) {
    // With no shots the tour must still hide the objects, hand the camera back and finish, rather
    // than wait for a shot that never comes.
    for (const int shots : {0, 2}) {
        SCOPED_TRACE(std::to_string(shots) + " shots");
        TourScene scene;
        for (int i = 0; i < shots; ++i)
            scene.tour->focusItems.items.push_back(scene.shot(Effect::ZOOM_IN, 1, 1));
        scene.world.step(kFrame);
        EXPECT_FALSE(scene.buoy->activeSelf());
        EXPECT_FALSE(scene.flag->activeSelf());
        EXPECT_FALSE(scene.ghost->activeSelf());
        EXPECT_FALSE(scene.level->useTime);
        if (shots > 0) {
            // Another component hands the camera back to someone else mid-tour.
            scene.chase->target = scene.focus;
            // Only tried with shots to play, since an empty tour hands the camera back almost at
            // once and the chase camera would rightly stay on.
            scene.chase->setEnabled(true);
            scene.world.step(kFrame);
            EXPECT_FALSE(scene.chase->enabled());
        }
        const float tourSeconds = scene.secondsUntil([&] { return scene.chase->enabled(); });
        // Up to two frames were stepped before the measuring began, so the result may fall that
        // much short of one second per shot.
        EXPECT_NEAR(tourSeconds, static_cast<float>(shots), 2.5f * kFrame);
        EXPECT_EQ(scene.chase->target, scene.player) << "the target from before the tour";
        EXPECT_FALSE(scene.buoy->activeSelf());
        EXPECT_FALSE(scene.done());

        EXPECT_NEAR(scene.secondsUntil([&] { return scene.done(); }), 1.0f, 1.5f * kFrame);
        EXPECT_TRUE(scene.buoy->activeSelf());
        EXPECT_TRUE(scene.flag->activeSelf()) << "hidden after its parent, still restored";
        EXPECT_FALSE(scene.ghost->activeSelf()) << "was hidden before the tour";
        EXPECT_TRUE(scene.level->useTime) << "the timer runs after the tour though the level had it off";
    }
}

TEST(Tour, EverythingStandsStillWhileTheTimeScaleIsZero) {
    TourScene scene;
    scene.tour->focusItems.items = {scene.shot(Effect::ZOOM_IN, 2.0f, 2.0f)};
    scene.world.run(0.5f);
    const glm::vec3 pausedAt = scene.camera->transform.position();
    scene.world.time().setTimeScale(0.0f);
    // Five seconds is longer than the whole tour, a 2 s shot and the 1 s wait, so a tour that
    // ignored the time scale would be over by now.
    scene.world.run(5.0f);
    EXPECT_EQ(scene.camera->transform.position(), pausedAt);
    EXPECT_FALSE(scene.tour->stop);
    EXPECT_FALSE(scene.chase->enabled());
    scene.world.time().setTimeScale(1.0f);
    scene.world.run(1.4f);
    EXPECT_FALSE(scene.tour->stop);
    // The shot has used 0.5 + 1.4 = 1.9 of its 2 s, which leaves 0.1 s and then the one-second
    // wait.
    EXPECT_NEAR(scene.secondsUntil([&] { return scene.done(); }), 1.1f, 2.5f * kFrame);
}

TEST(TourTypes, ShotsReadFromContent) {
    TypeRegistry types;
    registerTourTypes(types);
    const TypeInfo* info = types.find("PointOfInterestsInLevel");
    ASSERT_NE(info, nullptr);
    World world;
    auto& tour = world.createObject("Tour").addComponent<PointOfInterestsInLevel>();
    // The distance is left out on purpose: a field missing from the content must keep its default
    // of 3. The effect is given by number and the speed as an integer, and both must convert.
    info->field("focusItems")
        ->read(&tour,
               {{"items",
                 {{{"camEffect", 2},
                   {"camSpeed", 5},
                   {"duration", 1.5},
                   {"infotext", "Reef"},
                   {"changeText", true}}}}},
               nullptr);
    ASSERT_EQ(tour.focusItems.items.size(), 1u);
    const CamSetUp& shot = tour.focusItems.items[0];
    EXPECT_EQ(shot.camEffect, Effect::ROTATIE_AROUND);
    EXPECT_FLOAT_EQ(shot.camSpeed, 5.0f);
    EXPECT_FLOAT_EQ(shot.duration, 1.5f);
    EXPECT_FLOAT_EQ(shot.distance, 3.0f);
    EXPECT_EQ(shot.infotext, "Reef");
    EXPECT_TRUE(shot.changeText);
}
