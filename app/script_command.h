#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/input.h"

// One line of a run script, parsed: an input or call to make, a value to read, a wait or an expectation,
// and when.
struct ScriptCommand {
    enum class Action { Press, Call, Get, Tap, Swipe, Key, Hold, Release, Wait, WaitUntil, Expect, Stick, WalkTo };
    enum class Condition { Shown, Hidden, Scene, Setting, Text, Log, Enabled, Disabled, Fill, AdUp, AdClosed };
    enum class Comparison { Less, LessOrEqual, Equal, GreaterOrEqual, Greater };

    int line = 0;
    std::string source;  // the line as written, for reports
    double at = -1.0;    // seconds of run time it waits for; negative: right after the line before
    Action action = Action::Wait;

    std::string path;  // object path: press, call and get targets, subjects of conditions
    std::string type;  // call, get, enabled/disabled: component type
    std::string operation;
    std::string field;  // get: the authored field read
    std::vector<nlohmann::json> arguments;
    std::vector<glm::vec2> points;  // tap: one point; swipe: from, to; stick: the push
    fw::KeyCode key = fw::KeyCode::Escape;
    double seconds = 0.0;  // wait

    Condition condition = Condition::Shown;  // wait until, expect
    std::string expected;                    // scene name, setting key, label text or log line
    int settingValue = 0;
    Comparison comparison = Comparison::Equal;  // fill
    double fillValue = 0.0;
};
