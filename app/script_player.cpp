/*
 * Works through a parsed script in written order, one queue position at a time. beforeFrame()
 * carries out commands until due() refuses one, so several can run before the same frame, and a
 * later line never overtakes an earlier one even if its time has come. The queue is held by the
 * end of a wait, by a command's own time, or by a condition or walk that is asked about again each
 * frame. A failed command is counted and reported, and the script goes on.
 */
#include "script_player.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/reflect/reference_resolver.h"
#include "platform/reflect/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_layout.h"
#include "platform/world/world.h"
#include "script_condition.h"

namespace {

// Run time is a sum of frame times; a command written for 3.5 s is due in the frame that reaches it.
constexpr double kTimeSlack = 1e-6;

using Action = ScriptCommand::Action;
using Condition = ScriptCommand::Condition;

// Exactly one of the two is filled in: callers test the component and pass the text on as the
// failure.
struct Target {
    fw::Component* component = nullptr;
    std::string missing;  // why there is no component, when there is none
};

// The component a call or a get is about.
Target componentOf(fw::World& world, const ScriptCommand& command) {
    fw::GameObject* object = world.findPath(command.path);
    if (!object) return {nullptr, "no object " + command.path};
    fw::Component* component = object->componentByType(command.type);
    if (!component) return {nullptr, command.path + " has no " + command.type};
    return {component, {}};
}

}  // namespace

// The commands are copied, so the script may go away afterwards; the world and the type registry
// are held by reference and must outlive the player.
ScriptPlayer::ScriptPlayer(fw::World& world, const fw::TypeRegistry& types, const RunScript& script,
                           Report report)
    : world_(world),
      types_(types),
      commands_(script.commands()),
      report_(std::move(report)),
      gestures_(world.input()),
      pilot_(world) {}

void ScriptPlayer::beforeFrame(double runTime) {
    const auto current = world_.makeCurrent();
    // Gestures begun before earlier frames move on first. After the loop, a tap started there
    // would already be advanced in the same call.
    gestures_.beforeFrame();
    while (next_ < commands_.size() && due(commands_[next_], runTime)) {
        perform(commands_[next_], runTime);
        ++next_;
        // Each "wait until" must start its own look; otherwise a second one would reuse the first
        // one's log mark and accept older lines.
        waitingStarted_ = false;
    }
}

// A closing wait counts too: a script ending in "wait 2" carried out at 10 s is finished at 12 s,
// not at 10.
bool ScriptPlayer::finished(double runTime) const {
    return next_ >= commands_.size() && gestures_.idle() && runTime + kTimeSlack >= heldUntil_;
}

// Not a plain question: it can start a wait or drive a walk, so ask it only about the next
// command. The time checks come first, so "at 5 wait until" a log line ignores lines written
// before 5 s.
bool ScriptPlayer::due(const ScriptCommand& command, double runTime) {
    if (runTime + kTimeSlack < heldUntil_) return false;
    if (command.at >= 0.0 && runTime + kTimeSlack < command.at) return false;
    if (command.action == Action::WalkTo) return walkedTo(command);
    if (command.action != Action::WaitUntil) return true;
    if (!waitingStarted_) {
        waitingStarted_ = true;
        // The mark is taken at the first look and kept for the following frames, so a line logged
        // between two looks is still found.
        logSeenAt_ = world_.log().linesWritten();
    }
    return ScriptCondition(world_, command, logSeenAt_).holds();
}

// A walk is due (and carried out) once the player has arrived, or at once when it cannot walk.
bool ScriptPlayer::walkedTo(const ScriptCommand& command) {
    const JoystickPilot::Walk walk = pilot_.walkTowards(command.path);
    // Kept in a member because perform() reports it after due() has returned. A walk that did not
    // fail clears it, so an earlier failure is not reported twice.
    walkFailure_ = walk == JoystickPilot::Walk::Failed ? pilot_.failure() : std::string();
    return walk != JoystickPilot::Walk::Walking;
}

bool ScriptPlayer::hasExpectations() const {
    return std::any_of(commands_.begin(), commands_.end(),
                       [](const ScriptCommand& command) { return command.action == Action::Expect; });
}

// False while the line is still held by a time, since the look has not begun. It checks with the
// same log mark as due() and changes nothing.
bool ScriptPlayer::waitingForCondition() const {
    const ScriptCommand* held = current();
    return held && held->action == Action::WaitUntil && waitingStarted_ &&
           !ScriptCondition(world_, *held, logSeenAt_).holds();
}

std::string ScriptPlayer::heldAt() const {
    const ScriptCommand* held = current();
    if (!held) return {};
    std::string where = fmt::format("line {} ({})", held->line, held->source);
    if (held->action != Action::WaitUntil || !waitingStarted_) return where;
    const ScriptCondition condition(world_, *held, logSeenAt_);
    return fmt::format("{}: waiting for {}, but {}", where, condition.wanted(), condition.found());
}

// Points are indexed without a check, so a tap or stick command must carry one and a swipe two.
void ScriptPlayer::perform(const ScriptCommand& command, double runTime) {
    Outcome outcome;
    fw::Input& input = world_.input();
    switch (command.action) {
        case Action::Press:
            outcome.failure = press(command);
            break;
        case Action::Call:
            outcome = call(command);
            break;
        case Action::Get:
            outcome = get(command);
            break;
        case Action::Expect:
            outcome = expect(command);
            break;
        case Action::Tap:
            gestures_.tap(command.points[0]);
            break;
        case Action::Swipe:
            gestures_.swipe(command.points[0], command.points[1]);
            break;
        case Action::Key:
            // Pressed and released before the snapshot: down for exactly one frame.
            input.pressKey(command.key);
            input.releaseKey(command.key);
            break;
        case Action::Hold:
            input.pressKey(command.key);
            break;
        case Action::Release:
            input.releaseKey(command.key);
            break;
        case Action::Wait:
            // Counted from the frame that carries it out: "wait 2" at 3.5 s holds everything until
            // 5.5 s, even a following line marked "at 4".
            heldUntil_ = runTime + command.seconds;
            break;
        // Nothing is left to do: due() let the command through because its condition held.
        case Action::WaitUntil:
            break;
        case Action::Stick:
            outcome.failure = pilot_.hold(command.points[0]);
            break;
        case Action::WalkTo:
            outcome.failure = walkFailure_;
            break;
    }
    if (!outcome.failure.empty()) ++failures_;
    report_(command, outcome);
}

std::string ScriptPlayer::press(const ScriptCommand& command) const {
    fw::GameObject* object = world_.findPath(command.path);
    if (!object) return "no object " + command.path;
    fw::Button* button = object->getComponent<fw::Button>();
    if (!button) return command.path + " has no button";
    // A script presses only what a player's tap could reach.
    if (const std::string why = fw::ScreenLayout::whyOutOfReach(*button); !why.empty())
        return command.path + " cannot be pressed now: " + why;
    button->press();
    return {};
}

ScriptPlayer::Outcome ScriptPlayer::call(const ScriptCommand& command) const {
    const auto [component, missing] = componentOf(world_, command);
    if (!component) return {missing, {}};
    // Object and asset arguments resolve as the content resolves them while the game runs.
    const auto resolver = world_.resolverFor(nullptr);
    nlohmann::json returned;
    // The type is used without a null check, which relies on parsing having checked the call
    // against the same registry.
    const auto error =
        types_.find(command.type)
            ->call(*component, command.operation, command.arguments, resolver.get(), &returned);
    if (error) return {*error, {}};
    // The value starts as null and stays so when the operation gives nothing back, which is
    // reported as a plain success.
    if (returned.is_null()) return {};
    return {{}, std::move(returned)};
}

ScriptPlayer::Outcome ScriptPlayer::get(const ScriptCommand& command) const {
    const auto [component, missing] = componentOf(world_, command);
    if (!component) return {missing, {}};
    const fw::TypeInfo& info = *types_.find(command.type);
    return {{}, info.field(command.field)->write(info.self(*component))};
}

// Looks once, without waiting. No log mark is passed, so any log line still kept can satisfy it. A
// miss counts here and, through its failure text, in failures_ too.
ScriptPlayer::Outcome ScriptPlayer::expect(const ScriptCommand& command) {
    const ScriptCondition condition(world_, command);
    if (condition.holds()) {
        ++expectationsPassed_;
        return {};
    }
    ++expectationsFailed_;
    return {fmt::format("expected {}, but {}", condition.wanted(), condition.found()), {}};
}
