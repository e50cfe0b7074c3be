#pragma once

#include <string>

#include "platform/reflect/registry.h"
#include "platform/core/component.h"

// Level progress in the settings store: the level index to play next and the highest unlocked index.
class CLProgress : public fw::Component {
public:
    static constexpr const char* levelKey = "Level";
    static constexpr const char* questKey = "SavedQuest";

    // The level after currentLevel becomes the one to play and is unlocked.
    void updateLevel(const std::string& key, int currentLevel);
    int getUpdatedLevel(const std::string& key, int currentLevel);
    void ResetData();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<CLProgress>(); }
    static void describe(fw::Registry<CLProgress>& r);
};
