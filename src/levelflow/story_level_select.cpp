/*
 * Opens and closes the story panel and starts a chosen story level. The choice travels through the
 * settings store: the level index is written there first, then the story scene is loaded. A
 * world-wide flag carries one more thing between scenes, whether the panel should already be open
 * on arrival.
 */
#include "levelflow/story_level_select.h"

#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_progress.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_switches.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

void StoryLevelSelect::describe(fw::Registry<StoryLevelSelect>& r) {
    r.purpose(
        "The main menu's way into the story levels: a panel of story levels, each of which stores its level "
        "index under \"Level\" (as the level select does for races) and loads the story scene.");
    r.field("storyPanel", &StoryLevelSelect::storyPanel);
    r.field("storyScene", &StoryLevelSelect::storyScene);
    r.operation("ShowStoryLevels", &StoryLevelSelect::ShowStoryLevels);
    r.operation("HideStoryLevels", &StoryLevelSelect::HideStoryLevels);
    r.operation("PlayStoryLevel", &StoryLevelSelect::PlayStoryLevel);
}

bool StoryLevelSelect::isStoryLevel(int levelIndex) {
    return levelIndex >= LevelProgress::firstStoryIndex;
}

void StoryLevelSelect::Start() {
    if (!openOnNextVisit) return;
    // Used up at once, so the panel opens by itself for one visit per request.
    openOnNextVisit = false;
    fw::setActive(storyPanel, true);
}

void StoryLevelSelect::ShowStoryLevels() {
    world().audio().playCue("click");
    fw::setActive(storyPanel, true);
}

void StoryLevelSelect::HideStoryLevels() {
    world().audio().playCue("click");
    fw::setActive(storyPanel, false);
}

// Only story levels: a race index here would let the menu skip the race level select's locks.
void StoryLevelSelect::PlayStoryLevel(int levelIndex) {
    if (!isStoryLevel(levelIndex)) {
        // The message counts from one, so index 3 reads as level 4. Widening before adding keeps
        // the largest int from overflowing.
        world().log().error("Level " + std::to_string(static_cast<long long>(levelIndex) + 1) +
                            " is not a story level.");
        return;
    }
    world().audio().playCue("tile");
    // Stored before the load is requested, so the index is in place when the story scene comes up.
    world().settings().setInt(InteractionGameManager::levelKey, levelIndex);
    world().scenes().LoadSceneAsync(storyScene);
}
