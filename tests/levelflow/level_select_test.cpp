/*
 * Tests the level select screen run by CLManager and the unlocks that CLProgress stores. A screen
 * test makes a LevelSelectWorld, writes the settings it needs and then calls open, which builds
 * the screen and runs one frame, so settings have to be in place before open. Levels are indexed
 * from 0 in setLevel and in the settings, while labels and notices count from 1. Results are read
 * from sprites, labels, settings, scene loads, the log and the recorded sounds.
 */
#include <gtest/gtest.h>

#include "heard_cues.h"
#include "levelflow/cl_manager.h"
#include "levelflow/cl_progress.h"
#include "platform/ads/mediation_layer.h"
#include "platform/audio/audio_system.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace {

constexpr float kSelectFps = 50.0f;

// The sprites are members because the icons and the manager hold their addresses, so they have to
// stay in place for as long as the screen is used.
struct LevelSelectWorld {
    fw::World world;
    fw::Sprite icon0{"icon0", ""};
    fw::Sprite icon1{"icon1", ""};
    fw::Sprite lock{"lock", ""};
    fw::Sprite authored{"authored", ""};
    // Built from the world's audio, so it must be declared after world: members are constructed in
    // the order of declaration.
    const HeardCues cues{world.audio()};
    CLManager* select = nullptr;
    fw::Text* coins = nullptr;
    fw::Text* notice = nullptr;

    LevelSelectWorld() {
        // Both scenes have empty loaders; the tests see a load only through the active scene's
        // name or the number of loads.
        world.scenes().add("MainMenu", 0, {});
        world.scenes().add("Loading", 4, {});
    }
    // Icons for two levels, four icons on screen.
    void open() {
        world.construct([&] {
            fw::GameObject& container = world.createObject("Levels");
            // Four icons against two pictures in levelIcons: icons 2 and 3 have no picture of
            // their own, which separates the lock from the authored sprite.
            for (int i = 0; i < 4; ++i) {
                fw::GameObject& icon = world.createObject("Icon" + std::to_string(i), &container);
                icon.addComponent<fw::Image>().sprite = &authored;
                world.createObject("Label", &icon).addComponent<fw::Text>().setText(std::to_string(i + 1));
            }
            coins = &world.createObject("Coins").addComponent<fw::Text>();
            notice = &world.createObject("LockedNotice").addComponent<fw::Text>();
            notice->gameObject().SetActive(false);
            fw::GameObject& screen = world.createObject("LevelSelect");
            select = &screen.addComponent<CLManager>();
            select->container = container;
            select->levelIcons = {&icon0, &icon1};
            select->lockImage = &lock;
            select->coins = coins;
            select->lockedNotice = notice;
        });
        // One frame of 0.02 s, so the tests look at a screen that has already run.
        world.step(1 / kSelectFps);
    }
    const fw::Sprite* shown(std::size_t i) {
        return world.find("Levels")->child(i)->getComponent<fw::Image>()->sprite;
    }
    // Asks the hierarchy and not the label's own switch, so a label hidden through its parent
    // counts as hidden too.
    bool numberShown(std::size_t i) { return world.find("Levels")->child(i)->child(0)->activeInHierarchy(); }
};

}  // namespace

TEST(LevelSelect, FreshInstallUnlocksOnlyTheFirstLevel) {
    LevelSelectWorld screen;
    screen.open();
    EXPECT_EQ(screen.shown(0), &screen.icon0);
    EXPECT_TRUE(screen.numberShown(0));
    // Icon 1 has its own picture and must still show the lock; icons 2 and 3 have none.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(screen.shown(i), &screen.lock) << i;
        EXPECT_FALSE(screen.numberShown(i)) << "a number on a lock is a smudge nobody reads: " << i;
    }
    screen.select->setLevel(1);
    EXPECT_TRUE(screen.world.log().contains("Level locked"));
    EXPECT_EQ(screen.world.audio().count("tile_locked"), 1u);
    EXPECT_EQ(screen.world.audio().count("tile"), 0u);
    EXPECT_FALSE(screen.world.settings().hasKey("Level"));
    // Five frames, while an accepted choice changes the scene within one, so a load started by the
    // locked press would be counted here.
    screen.world.run(0.1f, kSelectFps);
    EXPECT_EQ(screen.world.scenes().loadsCompleted(), 0);
}

// A press on a lock is heard and seen: the notice names the level to win first and goes after two real
// seconds, also in a paused game; a second locked press keeps its own notice up its full time.
TEST(LevelSelect, ALockedLevelAnswersWithASoundAndANoticeThatGoesByItself) {
    LevelSelectWorld screen;
    screen.open();
    screen.world.time().setTimeScale(0.0f);
    screen.select->setLevel(1);
    EXPECT_EQ(screen.world.audio().count("tile_locked"), 1u);
    ASSERT_TRUE(screen.notice->gameObject().activeSelf());
    EXPECT_EQ(screen.notice->text(), "Level 2 is locked: win level 1 first.");
    screen.world.run(1.5f, kSelectFps);
    screen.select->setLevel(3);
    EXPECT_EQ(screen.notice->text(), "Level 4 is locked: win level 3 first.");
    // The first notice began at 0 s and would go at 2.0 s; the second began at 1.5 s and goes at
    // 3.5 s. This run ends at 2.5 s, where only the second can keep the notice up, and the next
    // ends at 3.6 s.
    screen.world.run(1.0f, kSelectFps);
    EXPECT_TRUE(screen.notice->gameObject().activeSelf()) << "the first notice's time is not the second's";
    screen.world.run(1.1f, kSelectFps);
    EXPECT_FALSE(screen.notice->gameObject().activeSelf());
    EXPECT_EQ(screen.world.audio().count("tile_locked"), 2u);
    // The locked sound stands in place of the ordinary click and is not added to it.
    EXPECT_EQ(screen.world.audio().count("click"), 0u);
}

TEST(LevelSelect, ShowsTheCoinsAndBackReturnsToTheMainMenu) {
    LevelSelectWorld screen;
    screen.world.settings().setInt("TotalScore", 2500);
    screen.open();
    EXPECT_EQ(screen.coins->text(), "2500");
    screen.select->Back();
    screen.world.step(1 / kSelectFps);
    EXPECT_EQ(screen.world.scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(screen.world.audio().count("click"), 1u);
}

TEST(LevelSelect, UnlockedIconWithoutItsOwnPictureKeepsTheAuthoredOne) {
    LevelSelectWorld screen;
    // SavedQuest is the highest open index, so 2 opens icons 0, 1 and 2. Icon 2 lies past the two
    // entries of levelIcons and keeps its authored sprite, while icon 3 is locked.
    screen.world.settings().setInt("SavedQuest", 2);
    screen.open();
    EXPECT_EQ(screen.shown(1), &screen.icon1);
    EXPECT_EQ(screen.shown(2), &screen.authored);
    EXPECT_EQ(screen.shown(3), &screen.lock);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(screen.numberShown(i)) << i;
    EXPECT_FALSE(screen.numberShown(3));
}

// The shop's Select asks for an interstitial as it loads the level select: the screen under the ad is
// already the player's, not the authored one.
TEST(LevelSelect, UnderAnInterstitialAtItsLoadItAlreadyShowsTheLocksAndTheCoins) {
    LevelSelectWorld screen;
    screen.world.settings().setInt("TotalScore", 2300);
    screen.world.ads().Initialize();
    // Requested before open, so the ad is already up during the screen's first frame.
    screen.world.ads().ShowInterstitial(fw::AdNetwork::Facebook);
    screen.open();
    ASSERT_TRUE(screen.world.ads().shownAd()) << "the ad holds the game";
    EXPECT_EQ(screen.shown(0), &screen.icon0);
    EXPECT_EQ(screen.shown(1), &screen.lock);
    EXPECT_FALSE(screen.numberShown(1));
    EXPECT_EQ(screen.coins->text(), "2300");
}

TEST(LevelSelect, TheHighestUnlockedLevelCanBeChosen) {
    LevelSelectWorld screen;
    screen.world.settings().setInt("SavedQuest", 2);
    screen.open();
    // The stored unlock is itself allowed: with SavedQuest at 2, index 2 is accepted. The choice
    // goes into Level, and the Loading scene comes next, not the race directly.
    screen.select->setLevel(2);
    EXPECT_EQ(screen.world.settings().getInt("Level"), 2);
    screen.world.step(1 / kSelectFps);
    EXPECT_EQ(screen.world.scenes().activeSceneName(), "Loading");
}

TEST(LevelSelect, BackKeyReturnsToTheMainMenuOnAndroidOnly) {
    for (fw::RuntimePlatform platform : {fw::RuntimePlatform::LinuxPlayer, fw::RuntimePlatform::Android}) {
        LevelSelectWorld screen;
        screen.world.application().platform = platform;
        screen.open();
        screen.world.input().pressKey(fw::KeyCode::Escape);
        screen.world.run(0.1f, kSelectFps);
        const bool android = platform == fw::RuntimePlatform::Android;
        // open builds its objects without loading a scene, so the active scene's name stays empty
        // where the key does nothing.
        EXPECT_EQ(screen.world.scenes().activeSceneName(), android ? "MainMenu" : "");
    }
}

TEST(LevelProgress, UpdateRaisesTheUnlockOnlyAndResetLocksAllButTheFirst) {
    fw::World world;
    CLProgress& progress = world.createObject("Progress").addComponent<CLProgress>();
    // Finishing index 4 opens the next one, so 4 + 1 = 5 goes into both Level and SavedQuest.
    progress.updateLevel("Level", 4);
    EXPECT_EQ(world.settings().getInt("Level"), 5);
    EXPECT_EQ(world.settings().getInt("SavedQuest"), 5);
    // Replaying index 1 gives 2 as the next level, but 2 is below the stored 5, so the unlock
    // stays.
    EXPECT_EQ(progress.getUpdatedLevel("Level", 1), 2);
    EXPECT_EQ(world.settings().getInt("SavedQuest"), 5);
    progress.ResetData();
    EXPECT_EQ(world.settings().getInt("Level"), 0);
    EXPECT_EQ(world.settings().getInt("SavedQuest"), 0);
    // Reset writes 0 and keeps the key, which leaves index 0 as the only open level.
    EXPECT_TRUE(world.settings().hasKey("SavedQuest"));
}
