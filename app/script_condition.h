#pragma once

#include <cstddef>
#include <string>

#include "script_command.h"

namespace fw {
class World;
}

// The condition of a script's "wait until" or "expect" line, read in a world: whether it holds, what it
// asks for and, for reports, what the world holds instead.
class ScriptCondition {
public:
    // logFrom: lines of the log written before the wait began; only later lines count.
    ScriptCondition(fw::World& world, const ScriptCommand& command, std::size_t logFrom = 0)
        : world_(world), command_(command), logFrom_(logFrom) {}

    bool holds() const;
    // "Popups/StartPanel shown", "setting Level = 2", "HUD/Bar fill >= 0.5"...
    std::string wanted() const;
    // "it is hidden", "there is no object Popups/Start", "it is 1", "it is 0.25"...
    std::string found() const;

private:
    bool fillHolds(float amount) const;
    bool newLogLine() const;

    fw::World& world_;
    const ScriptCommand& command_;
    std::size_t logFrom_;
};
