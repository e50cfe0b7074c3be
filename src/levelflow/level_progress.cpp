#include "levelflow/level_progress.h"

#include <algorithm>
#include <limits>

#include "levelflow/cl_progress.h"
#include "platform/core/scene_switches.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

namespace {

constexpr const char* kTotalScoreKey = "TotalScore";

}  // namespace

void LevelProgress::startStoredLevel() {
    roster_.levelId = owner_.world().settings().getInt(levelKey);
    startPartitioned();
}

// An empty scene is reported and nothing starts.
void LevelProgress::startPartitioned() {
    if (roster_.levels.empty()) {
        owner_.world().log().error("No Level Object found.");
        return;
    }
    partition();
    startLevel();
}

void LevelProgress::partition() {
    for (const LevelStatusHolder& entry : roster_.levels)
        (entry.excludedFromBuild() ? roster_.excluded : roster_.included).push_back(entry);
}

void LevelProgress::startLevel() {
    fw::Log& log = owner_.world().log();
    // A stored id comes from the settings store, which holds any number.
    if (roster_.levelId == std::numeric_limits<int>::max()) {
        log.error("Level " + std::to_string(static_cast<long long>(roster_.levelId) + 1) + " not Found.");
        return;
    }
    roster_.currentLevel = roster_.levelId + 1;
    log.info(std::to_string(roster_.levelId) + " Level Loaded.");
    // The last entry with the number wins; without one the previous choice stands.
    for (const LevelStatusHolder& entry : roster_.included)
        if (entry.number == roster_.currentLevel) roster_.running = entry;
    if (!roster_.running) {
        log.error("Level " + std::to_string(roster_.currentLevel) + " not Found.");
        return;
    }
    fw::setActive(roster_.running->levelObject, true);
}

void LevelProgress::rebuildLists() {
    roster_.included.clear();
    roster_.excluded.clear();
    partition();
}

// ---- Check points ----

void LevelProgress::readCheckPoint() {
    fw::SettingsStore& settings = owner_.world().settings();
    if (!settings.hasKey(roster_.checkPointKey)) settings.setInt(roster_.checkPointKey, 0);
    roster_.levelId = settings.getInt(roster_.checkPointKey);
}

// Appends to the lists without emptying them first, as a second start of the level would.
void LevelProgress::loadCheckPoint() {
    fw::SettingsStore& settings = owner_.world().settings();
    fw::Log& log = owner_.world().log();
    if (settings.hasKey(roster_.checkPointKey)) {
        log.info("Check Point Found.");
        roster_.levelId = settings.getInt(roster_.checkPointKey);
        log.info(std::to_string(roster_.levelId));
    } else {
        log.info("Check Point not found.");
        settings.setInt(roster_.checkPointKey, 0);
        roster_.levelId = 0;
    }
    startPartitioned();
}

void LevelProgress::saveCheckPoint() {
    ++roster_.levelId;
    owner_.world().settings().setInt(roster_.checkPointKey, roster_.levelId);
    owner_.world().log().info(std::to_string(roster_.levelId) + " Level Id saved.");
}

// ---- Completion ----

void LevelProgress::recordCompletion(Then then) {
    if (completionRecorded_ && then == Then::NextLevel) return;
    fw::SettingsStore& settings = owner_.world().settings();
    // The level, its coins and the unlocked level are stored together or not at all.
    settings.transaction([&] {
        if (!completionRecorded_) {
            settings.setInt(levelKey, roster_.levelId);
            settings.setInt(kTotalScoreKey, settings.getInt(kTotalScoreKey) + roster_.winCoins);
            if (hasNextRaceLevel()) advance();
        }
        if (then == Then::SameLevel) settings.setInt(levelKey, roster_.levelId);
    });
    completionRecorded_ = true;
}

bool LevelProgress::skipToNext() {
    if (!hasNextRaceLevel()) return false;
    advance();
    return true;
}

bool LevelProgress::hasNextRaceLevel() const {
    const int nextNumber = roster_.levelId + 2;
    if (nextNumber > firstStoryIndex) return false;
    return std::any_of(roster_.levels.begin(), roster_.levels.end(),
                       [nextNumber](const LevelStatusHolder& entry) { return entry.number == nextNumber; });
}

void LevelProgress::advance() {
    if (CLProgress* progress = owner_.getComponent<CLProgress>())
        progress->updateLevel(levelKey, roster_.levelId);
}

// The id is a level number; the next level scene plays its index.
void LevelProgress::storeDebugLevel(int id) {
    if (id < 0) return;
    roster_.levelId = id - 1;
    owner_.world().settings().setInt(levelKey, roster_.levelId);
    owner_.world().log().info("Level Saved with ID = " + std::to_string(roster_.levelId));
}
