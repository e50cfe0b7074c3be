#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

// Level progress in the settings store: the level index to play next and the highest unlocked index.
class CLProgress : public fw::Behaviour<CLProgress, "CLProgress"> {
public:
    static constexpr const char* levelKey = "Level";
    static constexpr const char* questKey = "SavedQuest";
    static constexpr const char* coinsKey = "TotalScore";  // coins, paid per won level

    // The level after currentLevel becomes the one to play and is unlocked.
    void updateLevel(const std::string& key, int currentLevel);
    int getUpdatedLevel(const std::string& key, int currentLevel);
    void ResetData();

    static void describe(fw::Registry<CLProgress>& r);
};
