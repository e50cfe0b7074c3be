#include "levelflow/cl_progress.h"

#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

void CLProgress::describe(fw::Registry<CLProgress>& r) {
    r.purpose(
        "Level progress in the settings store: the level index to play next and the highest unlocked index.");
    r.operation("updateLevel", &CLProgress::updateLevel);
    r.operation("getUpdatedLevel", &CLProgress::getUpdatedLevel);
    r.operation("ResetData", &CLProgress::ResetData);
}

void CLProgress::updateLevel(const std::string& key, int currentLevel) {
    fw::SettingsStore& settings = world().settings();
    settings.transaction([&] {
        settings.setInt(key, currentLevel + 1);
        const int next = settings.getInt(key);
        // The unlocked level is only ever raised, so replaying an early level keeps later ones open.
        if (settings.getInt(questKey) < next) settings.setInt(questKey, next);
    });
}

int CLProgress::getUpdatedLevel(const std::string& key, int currentLevel) {
    updateLevel(key, currentLevel);
    return world().settings().getInt(key);
}

void CLProgress::ResetData() {
    fw::SettingsStore& settings = world().settings();
    settings.transaction([&] {
        settings.setInt(questKey, 0);
        settings.setInt(levelKey, 0);
    });
}
