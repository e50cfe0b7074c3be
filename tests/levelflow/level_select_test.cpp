#include <gtest/gtest.h>

#include "heard_cues.h"
#include "levelflow/cl_manager.h"
#include "levelflow/cl_progress.h"
#include "platform/audio/audio_system.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/image.h"
#include "platform/world/world.h"

namespace {

constexpr float kFps = 50.0f;

struct LevelSelectWorld {
    fw::World world;
    fw::Sprite icon0{"icon0", ""};
    fw::Sprite icon1{"icon1", ""};
    fw::Sprite lock{"lock", ""};
    fw::Sprite authored{"authored", ""};
    CLManager* select = nullptr;

    LevelSelectWorld() {
        world.scenes().add("MainMenu", 0, {});
        world.scenes().add("Loading", 4, {});
    }
    // Icons for two levels, four icons on screen.
    void open() {
        world.construct([&] {
            fw::GameObject& container = world.createObject("Levels");
            for (int i = 0; i < 4; ++i)
                world.createObject("Icon" + std::to_string(i), &container).addComponent<fw::Image>().sprite =
                    &authored;
            select = &world.createObject("LevelSelect").addComponent<CLManager>();
            select->container = container;
            select->levelIcons = {&icon0, &icon1};
            select->lockImage = &lock;
        });
        world.step(1 / kFps);
    }
    const fw::Sprite* shown(std::size_t i) {
        return world.find("Levels")->child(i)->getComponent<fw::Image>()->sprite;
    }
};

}  // namespace

TEST(LevelSelect, FreshInstallUnlocksOnlyTheFirstLevel) {
    LevelSelectWorld screen;
    screen.open();
    EXPECT_EQ(screen.shown(0), &screen.icon0);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(screen.shown(i), &screen.lock) << i;
    const HeardCues cues(screen.world.audio());
    screen.select->setLevel(1);
    EXPECT_TRUE(screen.world.log().contains("Level locked"));
    EXPECT_EQ(screen.world.audio().count("tile_locked"), 1u);
    EXPECT_EQ(screen.world.audio().count("tile"), 0u);
    EXPECT_FALSE(screen.world.settings().hasKey("Level"));
    screen.world.run(0.1f, kFps);
    EXPECT_EQ(screen.world.scenes().loadsCompleted(), 0);
}

TEST(LevelSelect, UnlockedIconWithoutItsOwnPictureKeepsTheAuthoredOne) {
    LevelSelectWorld screen;
    screen.world.settings().setInt("SavedQuest", 2);
    screen.open();
    EXPECT_EQ(screen.shown(1), &screen.icon1);
    EXPECT_EQ(screen.shown(2), &screen.authored);
    EXPECT_EQ(screen.shown(3), &screen.lock);
}

TEST(LevelSelect, TheHighestUnlockedLevelCanBeChosen) {
    LevelSelectWorld screen;
    screen.world.settings().setInt("SavedQuest", 2);
    screen.open();
    screen.select->setLevel(2);
    EXPECT_EQ(screen.world.settings().getInt("Level"), 2);
    screen.world.step(1 / kFps);
    EXPECT_EQ(screen.world.scenes().activeSceneName(), "Loading");
}

TEST(LevelSelect, BackKeyReturnsToTheMainMenuOnAndroidOnly) {
    for (fw::RuntimePlatform platform : {fw::RuntimePlatform::LinuxPlayer, fw::RuntimePlatform::Android}) {
        LevelSelectWorld screen;
        screen.world.application().platform = platform;
        screen.open();
        screen.world.input().pressKey(fw::KeyCode::Escape);
        screen.world.run(0.1f, kFps);
        const bool android = platform == fw::RuntimePlatform::Android;
        EXPECT_EQ(screen.world.scenes().activeSceneName(), android ? "MainMenu" : "");
    }
}

TEST(LevelProgress, UpdateRaisesTheUnlockOnlyAndResetLocksAllButTheFirst) {
    fw::World world;
    CLProgress& progress = world.createObject("Progress").addComponent<CLProgress>();
    progress.updateLevel("Level", 4);
    EXPECT_EQ(world.settings().getInt("Level"), 5);
    EXPECT_EQ(world.settings().getInt("SavedQuest"), 5);
    EXPECT_EQ(progress.getUpdatedLevel("Level", 1), 2);
    EXPECT_EQ(world.settings().getInt("SavedQuest"), 5);
    progress.ResetData();
    EXPECT_EQ(world.settings().getInt("Level"), 0);
    EXPECT_EQ(world.settings().getInt("SavedQuest"), 0);
    EXPECT_TRUE(world.settings().hasKey("SavedQuest"));
}
