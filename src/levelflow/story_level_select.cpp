#include "levelflow/story_level_select.h"

#include "levelflow/interaction_game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_switches.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

namespace {
constexpr int kFirstStoryLevel = 10;  // index of level number 11, after the races
}

void StoryLevelSelect::describe(fw::Registry<StoryLevelSelect>& r) {
    r.field("storyPanel", &StoryLevelSelect::storyPanel);
    r.field("storyScene", &StoryLevelSelect::storyScene);
    r.operation("ShowStoryLevels", &StoryLevelSelect::ShowStoryLevels);
    r.operation("HideStoryLevels", &StoryLevelSelect::HideStoryLevels);
    r.operation("PlayStoryLevel", &StoryLevelSelect::PlayStoryLevel);
}

bool StoryLevelSelect::isStoryLevel(int levelIndex) {
    return levelIndex >= kFirstStoryLevel;
}

void StoryLevelSelect::Start() {
    if (!openOnNextVisit) return;
    openOnNextVisit = false;
    ShowStoryLevels();
}

void StoryLevelSelect::ShowStoryLevels() {
    fw::setActive(storyPanel, true);
}

void StoryLevelSelect::HideStoryLevels() {
    fw::setActive(storyPanel, false);
}

// Only story levels: a race index here would let the menu skip the race level select's locks.
void StoryLevelSelect::PlayStoryLevel(int levelIndex) {
    if (!isStoryLevel(levelIndex)) {
        world().log().error("Level " + std::to_string(levelIndex + 1) + " is not a story level.");
        return;
    }
    world().audio().playCue("tile");
    world().settings().setInt(InteractionGameManager::levelKey, levelIndex);
    world().scenes().LoadSceneAsync(storyScene);
}
