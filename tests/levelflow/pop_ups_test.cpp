/*
 * Drives the game manager's pop-ups in a built level scene: failure and skip offer, pause, start,
 * instructions, rate-us and success. The tests call the button methods directly or press the back
 * key, then run the world to just before and just after a delay, which bounds the wait from both
 * sides. The time scale links the pop-ups: it is 0 while one holds the game and 1 while play goes
 * on, and waits counted in game time stand still at 0. The failure choice lives in the settings,
 * so it carries over from one world to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "level_scene.h"
#include "platform/settings/settings_store.h"
#include "temp_folder.h"

using namespace levelflow_test;

namespace {

// Two flags and not one choice, because a case can end with both panels shown or with neither.
struct FailureShown {
    bool failedPanel;
    bool skipPanel;
};

// One failure in a fresh level scene (no level running, so no other pop-up interferes).
FailureShown failOnce(fw::World& world, int requests = 1) {
    const LevelScene scene = buildLevelScene(world, {});
    world.step(1 / kFps);
    for (int i = 0; i < requests; ++i) scene.gm->ShowFailedPopUp();
    // Just past the 3 s that a failure waits before its panel shows.
    world.run(3.1f, kFps);
    return {scene.failedPanel->activeSelf(), scene.skipPanel->activeSelf()};
}

}  // namespace

TEST(FailurePopUp, AlternatesWithTheSkipOfferAcrossRuns) {
    const TempFolder folder("fail-or-skip");
    const std::filesystem::path file = folder.path() / fw::SettingsStore::kFileName;
    const bool expectSkip[] = {false, true, false};
    for (bool skip : expectSkip) {
        // Each pass opens the same file in a new world, as a new run of the game would, and the
        // world is gone before the next pass opens it. The first pass finds nothing, shows the
        // failed panel and stores 1; the second finds 1, shows the skip offer and stores 0; the
        // third is back at the failed panel.
        fw::World run(fw::SettingsStore::open(file));
        const FailureShown shown = failOnce(run);
        EXPECT_EQ(shown.failedPanel, !skip);
        EXPECT_EQ(shown.skipPanel, skip);
        EXPECT_EQ(run.settings().getInt("failOrSkip"), skip ? 0 : 1);
    }
}

TEST(FailurePopUp, StoredValueChoosesThePanel) {
    // No value and 0 behave alike: failed panel, then 1 is stored. The positive values 1 and 4
    // both give the skip offer and store 0, so the value is not only compared with 1. For -1
    // neither panel shows and the value stays.
    const struct {
        std::optional<int> stored;
        bool failedPanel;
        bool skipPanel;
        int after;
    } cases[] = {{std::nullopt, true, false, 1},
                 {0, true, false, 1},
                 {1, false, true, 0},
                 {4, false, true, 0},
                 {-1, false, false, -1}};
    for (const auto& c : cases) {
        fw::World world;
        if (c.stored) world.settings().setInt("failOrSkip", *c.stored);
        const FailureShown shown = failOnce(world);
        // 99 only labels the case without a stored value in a failure message; it is never written
        // to the settings.
        const int stored = c.stored.value_or(99);
        EXPECT_EQ(shown.failedPanel, c.failedPanel) << stored;
        EXPECT_EQ(shown.skipPanel, c.skipPanel) << stored;
        EXPECT_EQ(world.settings().getInt("failOrSkip"), c.after) << stored;
    }
}

TEST(FailurePopUp, TwoRequestsShowBothPanelsAndLeaveTheValue) {
    fw::World world;
    // The first request takes the value from 0 to 1 with the failed panel, the second from 1 back
    // to 0 with the skip offer, so both panels are up and the value ends where it began.
    const FailureShown shown = failOnce(world, 2);
    EXPECT_TRUE(shown.failedPanel);
    EXPECT_TRUE(shown.skipPanel);
    EXPECT_EQ(world.settings().getInt("failOrSkip"), 0);
}

TEST(FailurePopUp, RunsEvenWhenPausedAndEndsPausedWithTheCameraBack) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {});
    world.step(1 / kFps);
    // Hands the camera to the orbit first, so the checks at the end show that the failure gives it
    // back to the chase.
    scene.gm->StartCameraRotation();
    world.time().setTimeScale(0);
    // Asked for at time scale 0: the request itself sets the scale to 1, and the scale is 0 again
    // once the panel is up.
    scene.gm->ShowFailedPopUp();
    EXPECT_TRUE(scene.gm->levelConcluded);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    // Runs to 2.9 s and then to 3.1 s, one on each side of the 3 s wait.
    world.run(2.9f, kFps);
    EXPECT_FALSE(scene.failedPanel->activeSelf());
    world.run(0.2f, kFps);
    EXPECT_TRUE(scene.failedPanel->activeSelf());
    EXPECT_EQ(LevelScene::state(scene.failedPanel), "fail");
    // Comparing with a list of one also proves that the sound was played once and not repeated.
    EXPECT_EQ(volumesPlayed(world, "fail"), std::vector<float>{0.7f});
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_FALSE(scene.orbit->enabled());
    EXPECT_TRUE(scene.chase->enabled());

    // The first failure stored 1, so this one brings the skip offer. The runs end at 0.9 s and 1.1
    // s, around the 1 s wait.
    scene.gm->ShowImdiateFailedPopUp();
    world.run(0.9f, kFps);
    EXPECT_FALSE(scene.skipPanel->activeSelf());
    world.run(0.2f, kFps);
    EXPECT_TRUE(scene.skipPanel->activeSelf()) << "the immediate variant waits 1 s";
}

TEST(FailurePopUp, ButtonsOfBothPanels) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {});
    world.step(1 / kFps);
    // The panel is switched on by hand, without a failure, since only the buttons are under test.
    scene.skipPanel->SetActive(true);
    world.time().setTimeScale(0);

    scene.gm->skipno();
    EXPECT_FALSE(scene.skipPanel->activeSelf());
    EXPECT_TRUE(scene.failedPanel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 0.0f) << "skipno leaves the game paused";
    scene.gm->okdone();
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_EQ(volumesPlayed(world, "ohno"), std::vector<float>{0.4f});
    // Closes the failed panel that skipno opened and holds the game again, after okdone had let it
    // run.
    scene.gm->skip();
    EXPECT_FALSE(scene.failedPanel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    scene.gm->SkipYesButton();
    // Counts over the whole test: skipno, okdone, skip and SkipYesButton make four clicks
    // together.
    EXPECT_EQ(volumesPlayed(world, "click").size(), 4u);
}

// The manager acts on the key being down and not on the moment it is pressed, so each frame with
// the key held opens the pause menu again.
TEST(PauseMenu, HeldBackKeyKeepsPausingEvenAfterResume) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {});
    world.step(1 / kFps);
    world.input().pressKey(fw::KeyCode::Escape);
    world.step(1 / kFps);
    EXPECT_TRUE(scene.pausePanel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 0.0f);

    scene.gm->Resume();
    EXPECT_FALSE(scene.pausePanel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_EQ(LevelScene::state(scene.pausePanel), "Resume");
    world.step(1 / kFps);
    EXPECT_TRUE(scene.pausePanel->activeSelf()) << "the key is still held";
    EXPECT_EQ(world.time().timeScale(), 0.0f);

    world.input().releaseKey(fw::KeyCode::Escape);
    // A frame without the key before Resume, so that nothing pauses the game again during the 1.1
    // s that follow.
    world.step(1 / kFps);
    scene.gm->Resume();
    world.run(1.1f, kFps);
    EXPECT_FALSE(scene.pausePanel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 1.0f);

    scene.gm->PauseMenu();
    EXPECT_TRUE(scene.pausePanel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 0.0f);
}

TEST(PauseMenu, BackKeyDuringTheStartWaitDelaysTheStartPopUpByThePause) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {{1}});
    // The start pop-up needs 3 s of game time. About 1 s passes before the key, the 5 s under the
    // pause count for nothing, and after Resume the runs reach about 2.9 s, still hidden, and 3.1
    // s, shown.
    world.run(1.0f, kFps);
    world.input().pressKey(fw::KeyCode::Escape);
    world.step(1 / kFps);
    world.input().releaseKey(fw::KeyCode::Escape);
    world.run(5.0f, kFps);
    EXPECT_FALSE(scene.startPanel->activeSelf()) << "game time stood still";
    scene.gm->Resume();
    world.run(1.9f, kFps);
    EXPECT_FALSE(scene.startPanel->activeSelf());
    world.run(0.2f, kFps);
    EXPECT_TRUE(scene.startPanel->activeSelf());
}

// The back key over a pop-up that holds the game: Resume closes the pause menu and leaves the pop-up
// holding it, so the race does not start, or go on, under the pop-up; its own button lets it run.
TEST(PauseMenu, ResumeOverAPopUpThatHoldsTheGameLeavesItHeld) {
    // The lambdas capture nothing, which lets them convert to these plain function pointers; what
    // they need comes in as arguments. The start case runs 4.1 s because its panel shows at 3 s
    // and holds the game a second later.
    const struct {
        const char* popUp;
        void (*show)(const LevelScene&, fw::World&);
        void (*close)(const LevelScene&);
    } cases[] = {
        {"start", [](const LevelScene&, fw::World& world) { world.run(4.1f, kFps); },
         [](const LevelScene& scene) { scene.gm->startok(); }},
        {"failure",
         [](const LevelScene& scene, fw::World& world) {
             scene.gm->ShowFailedPopUp();
             world.run(3.2f, kFps);
         },
         [](const LevelScene& scene) { scene.gm->Restart(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popUp);
        fw::World world;
        const LevelScene scene = buildLevelScene(world, {{1}});
        world.step(1 / kFps);
        c.show(scene, world);
        ASSERT_EQ(world.time().timeScale(), 0.0f) << "the pop-up holds the game";
        world.input().pressKey(fw::KeyCode::Escape);
        world.step(1 / kFps);
        // Released before Resume, as a key still held would open the pause menu again and hide
        // what Resume did.
        world.input().releaseKey(fw::KeyCode::Escape);
        world.step(1 / kFps);
        ASSERT_TRUE(scene.pausePanel->activeSelf());
        scene.gm->Resume();
        // Half a second of frames, so a time scale set to 1 shortly after Resume would be noticed
        // too.
        world.run(0.5f, kFps);
        EXPECT_FALSE(scene.pausePanel->activeSelf());
        EXPECT_EQ(world.time().timeScale(), 0.0f) << "Resume let the game run under the pop-up";
        c.close(scene);
        EXPECT_EQ(world.time().timeScale(), 1.0f);
    }
}

// Confirming within the second before the start pop-up pauses must not leave the game frozen.
TEST(StartPopUp, QuickConfirmationKeepsTheGameRunning) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {{1}});
    // The panel shows at 3 s and its pause would fall at about 4 s. Confirming at 3.1 s and
    // running to 4.6 s passes that moment, so a pause that was not called off would show as a
    // scale of 0.
    world.run(3.1f, kFps);
    ASSERT_TRUE(scene.startPanel->activeSelf());
    scene.gm->startok();
    world.run(1.5f, kFps);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FALSE(scene.startPanel->activeSelf());
}

TEST(InstructionPopUp, ShowAndHide) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {});
    world.step(1 / kFps);
    // The scene is built with this button off; switching it on makes its hiding and its return
    // visible.
    scene.infoButton->SetActive(true);
    scene.gm->ShowInstructnions();
    EXPECT_TRUE(scene.infoPanel->activeSelf());
    EXPECT_FALSE(scene.infoButton->activeSelf());
    EXPECT_EQ(LevelScene::state(scene.infoPanel), "info");
    // The closing animation starts at once, but the panel stays active for 1 s so that it can be
    // seen; only then does the button come back.
    scene.gm->HideInstructions();
    EXPECT_EQ(LevelScene::state(scene.infoPanel), "hideinfo");
    world.run(0.9f, kFps);
    EXPECT_TRUE(scene.infoPanel->activeSelf());
    world.run(0.2f, kFps);
    EXPECT_FALSE(scene.infoPanel->activeSelf());
    EXPECT_TRUE(scene.infoButton->activeSelf());
}

// Level 3 asks for the rate-us pop-up 8 s of play in; the start pop-up's pause holds it back.
TEST(RateUsPopUp, OnlyLevelThreeAfterEightSecondsOfPlay) {
    // Level 2 takes the same path as a control, so the pop-up is shown to depend on the level
    // number and not on time alone.
    for (int number : {3, 2}) {
        fw::World world;
        // The setting holds the index, one below the level's number: level 3 is stored as 2.
        world.settings().setInt("Level", number - 1);
        const LevelScene scene = buildLevelScene(world, {{number}});
        world.run(4.1f, kFps);
        ASSERT_EQ(world.time().timeScale(), 0.0f) << "start pop-up pauses";
        scene.gm->ShowInstructnions();
        // These 5 s pass while the game is held. Play stopped at about 4 s, so 3.9 s after startok
        // it stands near 7.9 s, with no pop-up yet, and 0.2 s later it is past 8 s. Had the held
        // time counted, the pop-up would already be up at the first check.
        world.run(5.0f, kFps);
        scene.gm->startok();
        world.run(3.9f, kFps);
        EXPECT_FALSE(scene.rateusPanel->activeSelf()) << number;
        world.run(0.2f, kFps);
        EXPECT_EQ(scene.rateusPanel->activeSelf(), number == 3) << number;
        if (number != 3) {
            // Runs far past the 8 s, so a pop-up that was merely late for level 2 would be caught.
            world.run(20.0f, kFps);
            EXPECT_FALSE(scene.rateusPanel->activeSelf());
            continue;
        }
        EXPECT_EQ(world.time().timeScale(), 0.0f);
        EXPECT_EQ(LevelScene::state(scene.infoPanel), "hideinfo")
            << "an open instruction pop-up closes first";
        EXPECT_TRUE(scene.infoPanel->activeSelf()) << "its hiding waits for play to go on";
        scene.gm->later();
        EXPECT_FALSE(scene.rateusPanel->activeSelf());
        EXPECT_EQ(world.time().timeScale(), 1.0f);
        // Play goes on after later(), so the 1 s wait of the instruction panel can now run out.
        world.run(1.1f, kFps);
        EXPECT_FALSE(scene.infoPanel->activeSelf());
    }
}

TEST(RateUsPopUp, RateOpensTheStoreListing) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {});
    world.step(1 / kFps);
    scene.rateusPanel->SetActive(true);
    world.time().setTimeScale(0);
    scene.gm->Rateus();
    // The whole list is compared, so opening the listing twice would fail as well.
    EXPECT_EQ(world.application().openedUrls(),
              std::vector<std::string>{"market://details?id=com.quillmoth.finwhirl"});
    EXPECT_FALSE(scene.rateusPanel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST(SuccessPopUp, WhilePausedItWaitsForFiveSecondsOfPlay) {
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {});
    world.step(1 / kFps);
    // Opened on purpose, to show that the success request closes the instructions at once, even in
    // a paused game.
    scene.infoPanel->SetActive(true);
    world.time().setTimeScale(0);
    scene.gm->ShowSuccessPopUp();
    EXPECT_FALSE(scene.infoPanel->activeSelf());
    // Twice the wait in real time, yet no game time passes, so the panel has to stay hidden until
    // the scale is 1 again.
    world.run(10.0f, kFps);
    EXPECT_FALSE(scene.successPanel->activeSelf());
    world.time().setTimeScale(1);
    world.run(5.1f, kFps);
    EXPECT_TRUE(scene.successPanel->activeSelf());
    scene.gm->aftersSuccess();
    EXPECT_FALSE(scene.successPanel->activeSelf());
}

// An authored panel controller enters its default state when the panel first shows; the success
// state must still be the one playing afterwards.
TEST(SuccessPopUp, PanelWithItsOwnControllerEndsInTheSuccessState) {
    // Declared before the world, so it is destroyed after it: the panel's Animator keeps only a
    // pointer to this controller.
    fw::AnimatorController controller;
    fw::AnimatorController::Layer base;
    base.defaultState = "Idle";
    base.states = {{"Idle"}, {"success"}};
    controller.layers = {base};
    fw::World world;
    const LevelScene scene = buildLevelScene(world, {});
    // Set while the panel is still off, so its first showing is what brings in the Idle state that
    // could replace success.
    scene.successPanel->getComponent<fw::Animator>()->controller = &controller;
    world.step(1 / kFps);
    scene.gm->ShowSuccessPopUp();
    world.run(5.1f, kFps);
    ASSERT_TRUE(scene.successPanel->activeSelf());
    EXPECT_EQ(LevelScene::state(scene.successPanel), "success");
}
