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
    // Story levels are numbered apart from the races, from index 1000 (number 1001) on, so any number
    // of race levels fits below them; a story level never unlocks a race.
    static constexpr int firstStoryIndex = 1000;

    // The game manager's fields this works on.
    struct Roster {
        std::vector<LevelStatusHolder>& levels;
        std::vector<LevelStatusHolder>& included;
        std::vector<LevelStatusHolder>& excluded;
        std::optional<LevelStatusHolder>& running;
        int& levelId;       // index, as stored under "Level"
        int& currentLevel;  // number, levelId + 1
        const std::string& checkPointKey;
        const int& winCoins;  // what a completed level pays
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

    // Stores the running level's completion: the coins, and the next race level when there is one.
    // One run of a level pays once, however many ways out of it ask; SameLevel still leaves the level
    // to play again after the completion was recorded.
    void recordCompletion(Then then = Then::NextLevel);
    // Unlocks the next race level without coins; false when there is none.
    bool skipToNext();
    void storeDebugLevel(int id);

private:
    // Appends every entry of `levels` to the included or excluded list, in list order.
    void partition();
    // Whether the scene holds a race level after the one at levelId (the last race plays again).
    bool hasNextRaceLevel() const;
    // Stores the next level under "Level" and unlocks it (CLProgress on the game manager object).
    void advance();
    void startPartitioned();

    fw::Component& owner_;
    Roster roster_;
    bool completionRecorded_ = false;
};
