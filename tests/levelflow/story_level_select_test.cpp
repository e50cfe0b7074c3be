/*
 * Checks that the story level select opens and closes its panel, refuses an index that belongs to
 * a race, and for a story index stores the level and loads the story scene. All steps share one
 * world, so the settings written at the start show what each choice changed.
 */
#include <gtest/gtest.h>

#include "levelflow/level_progress.h"
#include "levelflow/story_level_select.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

namespace {

TEST(StoryLevelSelect, StoresTheStoryLevelAndLoadsTheStorySceneButNeverARace) {
    fw::World world;
    bool storyLoaded = false;
    world.scenes().add("Menu", 0, {});
    // The loader only raises a flag, which tells whether the story scene was really loaded.
    world.scenes().add("StoryScene", 1, [&](fw::World&) { storyLoaded = true; });
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    fw::GameObject& panel = world.createObject("StoryPanel");
    panel.SetActive(false);
    StoryLevelSelect& select = world.createObject("Menu").addComponent<StoryLevelSelect>();
    select.storyPanel = panel;
    world.settings().setInt("Level", 4);
    world.settings().setInt("SavedQuest", 4);

    select.ShowStoryLevels();
    EXPECT_TRUE(panel.activeSelf());
    select.HideStoryLevels();
    EXPECT_FALSE(panel.activeSelf());

    // An eleventh race level's index is a race's, not the first story level's.
    select.PlayStoryLevel(10);
    // A second of frames gives a wrongly started load time to finish. The log names level 11
    // because the message counts from 1.
    world.run(1.0f, 50.0f);
    EXPECT_FALSE(storyLoaded);
    EXPECT_TRUE(world.log().contains("Level 11 is not a story level."));
    EXPECT_EQ(world.settings().getInt("Level"), 4);

    // One past the first story index, so code that stored the first one regardless would fail.
    select.PlayStoryLevel(LevelProgress::firstStoryIndex + 1);
    world.run(1.0f, 50.0f);
    EXPECT_TRUE(storyLoaded);
    EXPECT_EQ(world.settings().getInt("Level"), LevelProgress::firstStoryIndex + 1);
    EXPECT_EQ(world.settings().getInt("SavedQuest"), 4) << "the races' unlocks are untouched";
}

}  // namespace
