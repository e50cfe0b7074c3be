#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "joystick_pilot.h"
#include "pointer_gestures.h"
#include "run_script.h"

namespace fw {
class TypeRegistry;
class World;
}  // namespace fw

// Plays a run script into a world: before each frame it carries out the commands that are due (presses,
// calls, taps, swipes, keys) and holds back the rest behind waits. Inputs land in the next frame's
// snapshot; the lift of a tap or swipe lands one frame later.
class ScriptPlayer {
public:
    // Called once per command carried out; failure is empty when it went as written.
    using Report = std::function<void(const ScriptCommand& command, const std::string& failure)>;

    ScriptPlayer(fw::World& world, const fw::TypeRegistry& types, const RunScript& script, Report report);

    // runTime: seconds of run (real, unscaled) before the coming frame.
    void beforeFrame(double runTime);
    // Every line carried out, the last wait over and every gesture lifted.
    bool finished(double runTime) const;
    int failures() const { return failures_; }
    // The command the script is held at, if any.
    const ScriptCommand* current() const { return next_ < commands_.size() ? &commands_[next_] : nullptr; }

private:
    bool due(const ScriptCommand& command, double runTime);
    bool conditionHolds(const ScriptCommand& command) const;
    bool walkedTo(const ScriptCommand& command);
    void perform(const ScriptCommand& command, double runTime);
    std::string press(const ScriptCommand& command) const;
    std::string call(const ScriptCommand& command) const;

    fw::World& world_;
    const fw::TypeRegistry& types_;
    std::vector<ScriptCommand> commands_;
    Report report_;
    std::size_t next_ = 0;
    double heldUntil_ = 0.0;       // end of the current "wait"
    std::size_t logSeenAt_ = 0;    // log lines already there when a log wait began
    bool waitingStarted_ = false;  // the current "wait until" has begun looking
    PointerGestures gestures_;
    JoystickPilot pilot_;
    std::string walkFailure_;  // why the current "walk to" cannot go on
    int failures_ = 0;
};
