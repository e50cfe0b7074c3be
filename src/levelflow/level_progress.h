#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levelflow/level_status_holder.h"

namespace fw {
class Component;
}

// Which level of the scene runs and how far the player has come: the included and excluded level
// lists, the level the settings store names, the check points, and what a completed or skipped level
// stores (the next level to play, the unlocked level, the coins).
class LevelProgress {
public:
    static constexpr const char* levelKey = "Level";

    // The game manager's fields this works on.
    struct Roster {
        std::vector<LevelStatusHolder>& levels;
        std::vector<LevelStatusHolder>& included;
        std::vector<LevelStatusHolder>& excluded;
        std::optional<LevelStatusHolder>& running;
        int& levelId;       // index, as stored under "Level"
        int& currentLevel;  // number, levelId + 1
        const std::string& checkPointKey;
    };

    LevelProgress(fw::Component& owner, Roster roster) : owner_(owner), roster_(roster) {}

    // Plays the level stored under "Level": partitions the lists and switches its object on.
    void startStoredLevel();
    void startLevel();
    void rebuildLists();
    int includedCount() const { return static_cast<int>(roster_.included.size()); }
    int excludedCount() const { return static_cast<int>(roster_.excluded.size()); }

    void readCheckPoint();
    void loadCheckPoint();
    void saveCheckPoint();

    // What a won level leaves under "Level": the next level, or the same one to play it again.
    enum class Then { NextLevel, SameLevel };

    // Stores the running level's completion: the coins, and the next level unless it is the last.
    // One run of a level is recorded once, however many ways out of it ask.
    void recordCompletion(Then then = Then::NextLevel);
    // Unlocks the next level without coins; false from the last level that advances on.
    bool skipToNext();
    void storeDebugLevel(int id);

private:
    // Appends every entry of `levels` to the included or excluded list, in list order.
    void partition();
    // Stores the next level under "Level" and unlocks it (CLProgress on the game manager object).
    void advance();
    void startPartitioned();

    fw::Component& owner_;
    Roster roster_;
    bool completionRecorded_ = false;
};
