#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/world_local.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

// The main menu's way into the story levels: a panel of story levels, each of which stores its level
// index under "Level" (as the level select does for races) and loads the story scene. Story levels
// are numbered after the ten races, so a won story level pays its coins but never moves
// "SavedQuest".
class StoryLevelSelect : public fw::Behaviour<StoryLevelSelect, "StoryLevelSelect"> {
public:
    // Set on leaving a won story level: the next main menu opens with the story levels showing.
    static inline fw::WorldLocal<bool> openOnNextVisit{false};

    fw::Ref<fw::GameObject> storyPanel;
    std::string storyScene = "StoryScene";

    static bool isStoryLevel(int levelIndex);

    void Start() override;
    void ShowStoryLevels();
    void HideStoryLevels();
    void PlayStoryLevel(int levelIndex);
    static void describe(fw::Registry<StoryLevelSelect>& r);
};
