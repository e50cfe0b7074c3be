#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "joystick_pilot.h"
#include "pointer_gestures.h"
#include "run_script.h"

namespace fw {
class TypeRegistry;
class World;
}  // namespace fw

// Plays a run script into a world: before each frame it carries out the commands that are due (presses,
// calls, reads, taps, swipes, keys), checks its expectations and holds back the rest behind waits.
// Inputs land in the next frame's snapshot; the lift of a tap or swipe lands one frame later.
class ScriptPlayer {
public:
    struct Outcome {
        std::string failure;                  // empty when the line went as written
        std::optional<nlohmann::json> value;  // what a get read or a call returned
    };
    // Called once per command carried out.
    using Report = std::function<void(const ScriptCommand& command, const Outcome& outcome)>;

    ScriptPlayer(fw::World& world, const fw::TypeRegistry& types, const RunScript& script, Report report);

    // runTime: seconds of run (real, unscaled) before the coming frame.
    void beforeFrame(double runTime);
    // Every line carried out, the last wait over and every gesture lifted.
    bool finished(double runTime) const;
    // Lines that failed, expectations included.
    int failures() const { return failures_; }
    int expectationsPassed() const { return expectationsPassed_; }
    int expectationsFailed() const { return expectationsFailed_; }
    bool hasExpectations() const;
    // The command the script is held at, if any.
    const ScriptCommand* current() const { return next_ < commands_.size() ? &commands_[next_] : nullptr; }
    // Where the script is held, for reports: "line 4 (wait until shown X): X shown, but it is hidden".
    std::string heldAt() const;
    // The script is held at a "wait until" whose condition does not hold.
    bool waitingForCondition() const;

private:
    bool due(const ScriptCommand& command, double runTime);
    bool walkedTo(const ScriptCommand& command);
    void perform(const ScriptCommand& command, double runTime);
    std::string press(const ScriptCommand& command) const;
    Outcome call(const ScriptCommand& command) const;
    Outcome get(const ScriptCommand& command) const;
    Outcome expect(const ScriptCommand& command);

    fw::World& world_;
    const fw::TypeRegistry& types_;
    std::vector<ScriptCommand> commands_;
    Report report_;
    std::size_t next_ = 0;
    double heldUntil_ = 0.0;       // end of the current "wait"
    std::size_t logSeenAt_ = 0;    // log lines written when a log wait began
    bool waitingStarted_ = false;  // the current "wait until" has begun looking
    PointerGestures gestures_;
    JoystickPilot pilot_;
    std::string walkFailure_;  // why the current "walk to" cannot go on
    int failures_ = 0;
    int expectationsPassed_ = 0;
    int expectationsFailed_ = 0;
};
