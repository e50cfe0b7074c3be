/*
 * Saves a won level as two numbers: the next level under the caller's key, and the highest
 * unlocked index under questKey. Both change in one transaction, and arguments that storable
 * refuses are logged and change nothing.
 */
#include "levelflow/cl_progress.h"

#include <limits>
#include <string>

#include "platform/app/log.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

void CLProgress::describe(fw::Registry<CLProgress>& r) {
    r.purpose(
        "Level progress in the settings store: the level index to play next and the highest unlocked index.");
    r.operation("updateLevel", &CLProgress::updateLevel);
    r.operation("getUpdatedLevel", &CLProgress::getUpdatedLevel);
    r.operation("ResetData", &CLProgress::ResetData);
}

namespace {

// A level number the store can count on from (one more is saved) under a key it can hold.
bool storable(fw::Log& log, const char* operation, const std::string& key, int level) {
    if (key.empty()) {
        log.error(std::string("CLProgress.") + operation + ": a level key is needed.");
        return false;
    }
    // updateLevel adds one to the level, and for the largest int that would overflow, which is
    // undefined in C++.
    if (level == std::numeric_limits<int>::max()) {
        log.error(std::string("CLProgress.") + operation + ": level " + std::to_string(level) + " has no next.");
        return false;
    }
    return true;
}

}  // namespace

void CLProgress::updateLevel(const std::string& key, int currentLevel) {
    if (!storable(world().log(), "updateLevel", key, currentLevel)) return;
    fw::SettingsStore& settings = world().settings();
    settings.transaction([&] {
        settings.setInt(key, currentLevel + 1);
        const int next = settings.getInt(key);
        // The unlocked level is only ever raised, so replaying an early level keeps later ones open.
        if (settings.getInt(questKey) < next) settings.setInt(questKey, next);
    });
}

int CLProgress::getUpdatedLevel(const std::string& key, int currentLevel) {
    // Checked here as well, so a refused call returns 0 and not an older value under the key, and
    // the log names this operation.
    if (!storable(world().log(), "getUpdatedLevel", key, currentLevel)) return 0;
    updateLevel(key, currentLevel);
    return world().settings().getInt(key);
}

// Index 0 stays open, since the level select locks only indexes above the unlocked one. Coins are
// kept, and so is progress saved under a key other than levelKey.
void CLProgress::ResetData() {
    fw::SettingsStore& settings = world().settings();
    settings.transaction([&] {
        settings.setInt(questKey, 0);
        settings.setInt(levelKey, 0);
    });
}
