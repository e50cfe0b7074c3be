#include "script_player.h"

#include <algorithm>
#include <cctype>

#include "platform/reflect/reference_resolver.h"
#include "platform/reflect/type_registry.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace {

// Run time is a sum of frame times; a command written for 3.5 s is due in the frame that reaches it.
constexpr double kTimeSlack = 1e-6;

using Action = ScriptCommand::Action;
using Condition = ScriptCommand::Condition;

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

ScriptPlayer::ScriptPlayer(fw::World& world, const fw::TypeRegistry& types, const RunScript& script,
                           Report report)
    : world_(world),
      types_(types),
      commands_(script.commands()),
      report_(std::move(report)),
      gestures_(world.input()),
      pilot_(world) {}

void ScriptPlayer::beforeFrame(double runTime) {
    gestures_.beforeFrame();
    while (next_ < commands_.size() && due(commands_[next_], runTime)) {
        perform(commands_[next_], runTime);
        ++next_;
        waitingStarted_ = false;
    }
}

bool ScriptPlayer::finished(double runTime) const {
    return next_ >= commands_.size() && gestures_.idle() && runTime + kTimeSlack >= heldUntil_;
}

bool ScriptPlayer::due(const ScriptCommand& command, double runTime) {
    if (runTime + kTimeSlack < heldUntil_) return false;
    if (command.at >= 0.0 && runTime + kTimeSlack < command.at) return false;
    if (command.action == Action::WalkTo) return walkedTo(command);
    if (command.action != Action::WaitUntil) return true;
    if (!waitingStarted_) {
        waitingStarted_ = true;
        logSeenAt_ = world_.log().entries().size();
    }
    return conditionHolds(command);
}

// A walk is due (and carried out) once the player has arrived, or at once when it cannot walk.
bool ScriptPlayer::walkedTo(const ScriptCommand& command) {
    const JoystickPilot::Walk walk = pilot_.walkTowards(command.path);
    walkFailure_ = walk == JoystickPilot::Walk::Failed ? pilot_.failure() : std::string();
    return walk != JoystickPilot::Walk::Walking;
}

bool ScriptPlayer::conditionHolds(const ScriptCommand& command) const {
    switch (command.condition) {
        case Condition::Shown: {
            const fw::GameObject* object = world_.findPath(command.path);
            return object && object->activeInHierarchy();
        }
        case Condition::Hidden: {
            const fw::GameObject* object = world_.findPath(command.path);
            return !object || !object->activeInHierarchy();
        }
        case Condition::Scene:
            return sameNameIgnoringCase(world_.scenes().activeSceneName(), command.expected);
        case Condition::Setting:
            return world_.settings().hasKey(command.expected) &&
                   world_.settings().getInt(command.expected) == command.settingValue;
        case Condition::Text: {
            const fw::GameObject* object = world_.findPath(command.path);
            const fw::Text* label = object ? object->getComponent<fw::Text>() : nullptr;
            return label && label->text() == command.expected;
        }
        case Condition::Log: {
            const auto& entries = world_.log().entries();
            const std::size_t from = std::min(logSeenAt_, entries.size());
            return std::any_of(entries.begin() + static_cast<std::ptrdiff_t>(from), entries.end(),
                               [&](const fw::LogEntry& entry) { return entry.message == command.expected; });
        }
    }
    return false;
}

void ScriptPlayer::perform(const ScriptCommand& command, double runTime) {
    std::string failure;
    fw::Input& input = world_.input();
    switch (command.action) {
        case Action::Press:
            failure = press(command);
            break;
        case Action::Call:
            failure = call(command);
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
            heldUntil_ = runTime + command.seconds;
            break;
        case Action::WaitUntil:
            break;
        case Action::Stick:
            failure = pilot_.hold(command.points[0]);
            break;
        case Action::WalkTo:
            failure = walkFailure_;
            break;
    }
    if (!failure.empty()) ++failures_;
    report_(command, failure);
}

std::string ScriptPlayer::press(const ScriptCommand& command) const {
    fw::GameObject* object = world_.findPath(command.path);
    if (!object) return "no object " + command.path;
    fw::Button* button = object->getComponent<fw::Button>();
    if (!button) return command.path + " has no button";
    if (!button->press())
        return command.path + " cannot be pressed now (hidden, disabled or not interactable)";
    return {};
}

std::string ScriptPlayer::call(const ScriptCommand& command) const {
    fw::GameObject* object = world_.findPath(command.path);
    if (!object) return "no object " + command.path;
    fw::Component* component = object->componentByType(command.type);
    if (!component) return command.path + " has no " + command.type;
    // Object and asset arguments resolve as the content resolves them while the game runs.
    const auto resolver = world_.resolverFor(nullptr);
    const auto error =
        types_.find(command.type)->call(*component, command.operation, command.arguments, resolver.get());
    return error.value_or(std::string());
}
