/*
 * Tests one level's stages, camera, ending, timer and start directly on a LevelManager, without
 * scene loads. A callback given to buildLevelScene adjusts the level before its first frame, and
 * world.step then starts it. From there the tests report stages done and run time past the waits:
 * about 2 s for a change of stage, 3 s for a failure panel and 5 s for the success panel.
 * activeStages() gives one digit per stage by position, so "010" means that only the second is on.
 */
#include <gtest/gtest.h>

#include "level_scene.h"
#include "levelflow/level_start_up_extension.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/image.h"

using namespace levelflow_test;

namespace {

// Keeps the start pop-up and its pause out of the way of what a test watches.
void lateStartPopUp(LevelManager& level, fw::GameObject&) {
    // Longer than the time these tests run. Once shown, the pop-up sets the time scale to 0, which
    // would stop the waits being tested.
    level.startWait = 1000;
}

}  // namespace

TEST(LevelStages, PositionsNotOrdersPickTheStage) {
    fw::World world;
    const LevelScene scene =
        buildLevelScene(world, {{1, 3}}, [](LevelManager& level, fw::GameObject& object) {
            lateStartPopUp(level, object);
            // The orders become 0, 2, 1. The counter still finds an entry with its order, but the
            // stage switched on is the one at the counter's position, so the sequence stays 0, 1,
            // 2.
            level.actionPrefabs[1].order = 2;
            level.actionPrefabs[2].order = 1;
        });
    world.step(1 / kFps);
    EXPECT_EQ(scene.activeStages(), "100");
    scene.level().Done();
    world.run(2.1f, kFps);
    EXPECT_EQ(scene.activeStages(), "010");
    scene.level().Done();
    world.run(2.1f, kFps);
    EXPECT_EQ(scene.activeStages(), "001");
}

TEST(LevelStages, TwoDonesWithinASecondSkipTheStageBetween) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {{1, 3}}, lateStartPopUp);
    world.step(1 / kFps);
    scene.level().Done();
    // Half a second is inside the first wait of the change-over, before the old stage is switched
    // off. The second Done raises the counter to 2, and the change-over then works on positions 1
    // and 2. Position 0 is left on, which gives "101".
    world.run(0.5f, kFps);
    scene.level().Done();
    EXPECT_EQ(scene.level().prefabcounter, 2);
    bool middleShown = false;
    for (int frame = 0; frame < 200; ++frame) {
        world.step(1 / kFps);
        // Looked at in each frame, because a stage shown briefly in between would leave no trace
        // in the final state.
        middleShown = middleShown || scene.stage(0, 1)->activeSelf();
    }
    EXPECT_FALSE(middleShown);
    EXPECT_EQ(scene.activeStages(), "101") << "the first stage is never switched off";
}

TEST(LevelStages, MissingOrderWaitsForAnotherDone) {
    fw::World world;
    const LevelScene scene =
        buildLevelScene(world, {{1, 3}}, [](LevelManager& level, fw::GameObject& object) {
            lateStartPopUp(level, object);
            // The orders are now 0, 5, 2, so nothing matches counter 1. The first Done raises the
            // counter but starts no change-over; the second reaches 2, which has an entry.
            level.actionPrefabs[1].order = 5;
        });
    world.step(1 / kFps);
    scene.level().Done();
    world.run(3.0f, kFps);
    EXPECT_EQ(scene.activeStages(), "100");
    EXPECT_EQ(scene.level().prefabcounter, 1);
    scene.level().Done();
    world.run(2.1f, kFps);
    EXPECT_EQ(scene.activeStages(), "101")
        << "the change-over switches positions 1 and 2, not the first stage";
}

TEST(LevelStages, LevelWithOneOrNoStageSucceedsAtTheFirstDoneAndAgainAtEveryLaterOne) {
    for (int stages : {0, 1}) {
        fw::World world;
        const LevelScene scene = buildLevelScene(world, {{1, stages}}, lateStartPopUp);
        world.step(1 / kFps);
        scene.level().Done();
        EXPECT_TRUE(scene.gm->levelConcluded) << stages;
        EXPECT_TRUE(scene.orbit->enabled()) << stages;
        // Done does not guard against repeats on the last stage. Each call starts its own success,
        // hence two sounds, and the counter stays at 0. StageDone is the call that filters
        // repeats.
        scene.level().Done();
        world.run(5.1f, kFps);
        EXPECT_TRUE(scene.successPanel->activeSelf()) << stages;
        EXPECT_EQ(volumesPlayed(world, "success").size(), 2u) << stages;
        EXPECT_EQ(scene.level().prefabcounter, 0);
    }
}

namespace {

// A task deep inside a stage, as the story and race tasks sit.
fw::Component& taskIn(fw::GameObject& stage) {
    // What matters is the place in the object tree: the stage is found from the component's
    // parents. The Image is just a component to report with.
    fw::GameObject& spot = stage.world().createObject("Spot", &stage);
    return spot.addComponent<fw::Image>();
}

}  // namespace

TEST(LevelStages, AStageIsHeardDoneOncePerTimeItIsTheCurrentOne) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {{1, 3}}, lateStartPopUp);
    world.step(1 / kFps);
    fw::Component& first = taskIn(*scene.stage(0, 0));
    fw::Component& second = taskIn(*scene.stage(0, 1));
    fw::Component& last = taskIn(*scene.stage(0, 2));

    // The counter goes from 0 to 1 here. The two later reports from the same stage are dropped
    // because that stage is no longer the current one.
    scene.level().StageDone(first);
    scene.level().StageDone(first);  // re-entered while its change-over runs
    EXPECT_EQ(scene.level().prefabcounter, 1);
    world.run(2.1f, kFps);
    scene.level().StageDone(first);  // a completion still pending from before
    EXPECT_EQ(scene.level().prefabcounter, 1);
    EXPECT_EQ(scene.activeStages(), "010") << "the second stage is shown, not skipped";

    scene.level().StageDone(last);  // not the current stage: nothing moves
    EXPECT_EQ(scene.level().prefabcounter, 1);
    scene.level().StageDone(second);
    world.run(2.1f, kFps);
    EXPECT_EQ(scene.activeStages(), "001");

    // The last stage has no successor to move the counter on, so a repeat must be recognised in
    // another way; one success sound shows that it was.
    scene.level().StageDone(last);
    scene.level().StageDone(last);
    world.run(5.1f, kFps);
    EXPECT_TRUE(scene.successPanel->activeSelf());
    EXPECT_EQ(volumesPlayed(world, "success").size(), 1u) << "one success for the last stage";
}

TEST(LevelStages, ATaskOutsideEveryStageReportsAsDoneDoes) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {{1, 2}}, lateStartPopUp);
    world.step(1 / kFps);
    fw::Component& outside = taskIn(*scene.levelObjects[0]);
    // Without a stage to compare with, repeats cannot be filtered: the first report moves the
    // counter to 1 and the second, on the last of two stages, ends the level.
    scene.level().StageDone(outside);
    scene.level().StageDone(outside);
    EXPECT_TRUE(scene.gm->levelConcluded) << "two reports move as two Done calls";
}

TEST(LevelStages, WithoutCameraOptionsTheCameraIsLeftAlone) {
    fw::World world;
    const LevelScene scene =
        buildLevelScene(world, {{1, 2}}, [](LevelManager& level, fw::GameObject& object) {
            lateStartPopUp(level, object);
            level.doCameraRefresh = false;
            level.rotateCameraOnLevelFinish = false;
        });
    world.step(1 / kFps);
    scene.level().Done();
    // At 2.1 s a level with camera refresh would be in its camera hold with the chase camera off,
    // so an enabled camera here proves that the option works.
    world.run(2.1f, kFps);
    EXPECT_TRUE(scene.chase->enabled());
    scene.level().levelFailed();
    EXPECT_FALSE(scene.orbit->enabled());
    EXPECT_TRUE(scene.gm->levelConcluded);
}

TEST(LevelFailure, BothFailuresOrbitAndShowTheFailurePopUpAfterThreeSeconds) {
    for (const char* operation : {"levelFailed", "ImdiatelevelFail"}) {
        fw::World world;
        const LevelScene scene = buildLevelScene(world, {{1}}, lateStartPopUp);
        world.step(1 / kFps);
        // A returned failure means that the operation could not be called by name. The two names
        // are expected to behave alike.
        ASSERT_FALSE(scene.level().typeInfo()->call(scene.level(), operation, {}));
        EXPECT_TRUE(scene.orbit->enabled()) << operation;
        // 2.9 s and then 3.1 s in total bracket the three-second wait from both sides.
        world.run(2.9f, kFps);
        EXPECT_FALSE(scene.failedPanel->activeSelf()) << operation;
        world.run(0.2f, kFps);
        EXPECT_TRUE(scene.failedPanel->activeSelf()) << operation;
    }
}

TEST(LevelTimer, CountsDownShowsMinutesAndSecondsAndExpiresOnce) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {{1}}, [](LevelManager& level, fw::GameObject& object) {
        lateStartPopUp(level, object);
        level.useTime = true;
    });
    LevelManager& level = scene.level();
    world.step(1 / kFps);
    EXPECT_TRUE(scene.timePanel->activeSelf());
    // The level starts with 300 s. One frame takes it just below, and the rest is cut to whole
    // seconds: 299 = 4 * 60 + 59.
    EXPECT_EQ(scene.timerText(), "4:59");
    level.time = 7.5f;
    world.step(1 / kFps);
    EXPECT_EQ(scene.timerText(), "0:07");
    level.time = 0.5f;
    world.step(1 / kFps);
    EXPECT_EQ(scene.timerText(), "0:00") << "the last second";

    // Less than one frame is left, so this step takes the time below zero. The expired text has
    // two minute digits, which sets it apart from the "0:00" of the last second.
    level.time = 0.01f;
    world.step(1 / kFps);
    EXPECT_EQ(scene.timerText(), "00:00");
    EXPECT_FALSE(scene.gm->levelConcluded) << "the failure follows in the next frame";
    world.step(1 / kFps);
    EXPECT_TRUE(scene.gm->levelConcluded);
    EXPECT_EQ(scene.gm->lossReason, "The clock ran out.");
    // Six seconds cover the three-second wait for the panel and leave room for a repeated failure
    // to show itself.
    world.run(6.0f, kFps);
    EXPECT_EQ(scene.timerText(), "00:00");
    EXPECT_TRUE(scene.failedPanel->activeSelf());
    EXPECT_FALSE(scene.skipPanel->activeSelf()) << "a second failure would show the skip offer";
    EXPECT_EQ(volumesPlayed(world, "fail").size(), 1u);
}

TEST(LevelTimer, OffUntilPauseTimeSwitchesItOn) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {{1}}, lateStartPopUp);
    LevelManager& level = scene.level();
    world.run(1.0f, kFps);
    EXPECT_FALSE(scene.timePanel->activeSelf());
    EXPECT_EQ(scene.timerText(), "");
    EXPECT_EQ(level.time, 300.0f);

    // The argument says whether to pause: false shows the panel and starts the countdown even
    // though useTime was left off, and true hides the panel and keeps the time left.
    level.PauseTime(false);
    EXPECT_TRUE(scene.timePanel->activeSelf());
    world.run(1.0f, kFps);
    EXPECT_EQ(scene.timerText(), "4:59");
    level.PauseTime(true);
    const float kept = level.time;
    world.run(1.0f, kFps);
    EXPECT_FALSE(scene.timePanel->activeSelf());
    EXPECT_EQ(level.time, kept);
}

TEST(LevelInstructions, SetInstructionsChangesOnlyTheInstructionPopUp) {
    fw::World world;
    const LevelScene scene = buildLevelScene(
        world, {{1}}, [](LevelManager& level, fw::GameObject&) { level.instructions = "Find the key"; });
    world.step(1 / kFps);
    scene.level().setInstructions("Open the door");
    // An empty text is ignored, so the pop-up keeps the last real instruction.
    scene.level().setInstructions("");
    EXPECT_EQ(scene.instructionText(scene.infoPanel), "Open the door");
    EXPECT_EQ(scene.instructionText(scene.startPanel), "Find the key");
}

TEST(LevelStartErrors, UnassignedStageAndMissingPlayerPosition) {
    fw::World world;
    const LevelScene scene =
        buildLevelScene(world, {{1, 2}}, [](LevelManager& level, fw::GameObject& object) {
            // Two separate faults in one level: stage 0 has no object, and the child that marks
            // the player's position cannot be found by its name. Both are logged with the level's
            // name, and neither stops the start.
            level.actionPrefabs[0].prefab.reset();
            object.findChild("PlayerPosition")->name = "Elsewhere";
        });
    // Set before the first frame, since that is when a level moves the player. Staying at (7, 0,
    // 0) shows that no fallback position is used.
    scene.player->transform.setPosition({7, 0, 0});
    world.step(1 / kFps);
    EXPECT_TRUE(loggedError(world.log(), "Prefab Number 0 has not been assign. at Level1"));
    EXPECT_EQ(scene.activeStages(), "00");
    EXPECT_TRUE(loggedError(world.log(), "No PlayerPosition child under level object Level1."));
    EXPECT_EQ(scene.player->transform.position(), glm::vec3(7, 0, 0));
    // The pop-up is not delayed in this test, so it is due after 3 s.
    world.run(4.1f, kFps);
    EXPECT_TRUE(scene.startPanel->activeSelf()) << "the rest of the level start still runs";
}

// The cases sit on both sides of the range: 5 and 11 keep the scenery, 6 and 10 change it. Level 7
// is inside the range but has the extension switched off.
TEST(LevelStartUpExtension, LevelsSixToTenSwitchTheScenery) {
    const struct {
        int number;
        bool useExtension;
        bool switched;
    } cases[] = {{1, true, false}, {5, true, false},  {6, true, true},
                 {10, true, true}, {11, true, false}, {7, false, false}};
    for (const auto& c : cases) {
        fw::World world;
        // The stored index is one below the number; without it the start would look for level 1
        // and the level under test would not run.
        world.settings().setInt("Level", c.number - 1);
        fw::GameObject* after = nullptr;
        fw::GameObject* before = nullptr;
        fw::GameObject* ships = nullptr;
        buildLevelScene(world, {{c.number}}, [&](LevelManager& level, fw::GameObject& object) {
            level.useStartUpExtension = c.useExtension;
            after = &world.createObject("AfterLevel5");
            // Starts in the opposite state to the other two, so a switch has to change all three
            // objects.
            after->SetActive(false);
            before = &world.createObject("BeforeLevel5");
            ships = &world.createObject("Ships");
            LevelStartUpExtension& extension = object.addComponent<LevelStartUpExtension>();
            extension.AfterLevel5 = after;
            extension.BeforeLevel5 = before;
            extension.Ships = ships;
        });
        world.step(1 / kFps);
        EXPECT_EQ(after->activeSelf(), c.switched) << c.number;
        EXPECT_EQ(before->activeSelf(), !c.switched) << c.number;
        EXPECT_EQ(ships->activeSelf(), !c.switched) << c.number;
    }
}
