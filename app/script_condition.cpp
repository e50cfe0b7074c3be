/*
 * Tests a script line's condition against the live world and puts it into words. holds() gives the
 * yes or no, wanted() phrases the demand from the command alone, and found() phrases the state met
 * instead, so a report can join the last two. Objects are looked up by path on each call, so a
 * condition can be asked again in a later frame and sees what has changed since. Only the log
 * condition depends on an earlier moment, the line count given to the constructor.
 */
#include "script_condition.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "platform/ads/mediation_layer.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace {

using Condition = ScriptCommand::Condition;
using Comparison = ScriptCommand::Comparison;

// Fill amounts are 32-bit floats; a bar meant to be at 0.3 may read 0.30000001.
constexpr double kFillSlack = 1e-5;

// The sizes must be compared first: std::equal is given no end for b and would read past a shorter
// one. The characters are taken as unsigned because std::tolower is undefined for negative values.
// "Level1" matches "level1" but not "level10".
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

const char* comparisonName(Comparison comparison) {
    switch (comparison) {
        case Comparison::Less:
            return "<";
        case Comparison::LessOrEqual:
            return "<=";
        case Comparison::Equal:
            return "=";
        case Comparison::GreaterOrEqual:
            return ">=";
        case Comparison::Greater:
            return ">";
    }
    return "=";
}

}  // namespace

// A missing object satisfies Hidden and fails every other condition that reads an object. Scene,
// setting, log and ad conditions make no use of the object, so a null one does not matter to them.
bool ScriptCondition::holds() const {
    const fw::GameObject* object = command_.path.empty() ? nullptr : world_.findPath(command_.path);
    switch (command_.condition) {
        case Condition::Shown:
            return object && object->activeInHierarchy();
        case Condition::Hidden:
            return !object || !object->activeInHierarchy();
        case Condition::Scene:
            return sameNameIgnoringCase(world_.scenes().activeSceneName(), command_.expected);
        case Condition::Setting:
            // The key must exist as well as match, so waiting for a value of 0 is not met by a key
            // that was never set.
            return world_.settings().hasKey(command_.expected) &&
                   world_.settings().getInt(command_.expected) == command_.settingValue;
        case Condition::Text: {
            const fw::Text* label = object ? object->getComponent<fw::Text>() : nullptr;
            return label && label->text() == command_.expected;
        }
        case Condition::Log:
            return newLogLine();
        case Condition::Enabled:
        case Condition::Disabled: {
            const fw::Component* component = object ? object->componentByType(command_.type) : nullptr;
            // Without the component both conditions fail, so Disabled is not simply the opposite
            // of Enabled.
            return component && component->enabled() == (command_.condition == Condition::Enabled);
        }
        case Condition::Fill: {
            const fw::Image* image = object ? object->getComponent<fw::Image>() : nullptr;
            return image && fillHolds(image->fillAmount);
        }
        case Condition::AdUp:
        case Condition::AdClosed:
            // One comparison serves both cases: AdUp needs a shown ad to be there, AdClosed needs
            // it to be absent.
            return world_.ads().shownAd().has_value() == (command_.condition == Condition::AdUp);
    }
    return false;
}

// The slack widens the comparisons that include equality and narrows the strict ones, so for a
// finite amount exactly one of Less, Equal and Greater holds. With a fill value of 0.5, an amount
// of 0.500005 counts as equal and not as greater; 0.50002 is past the slack and counts as greater.
bool ScriptCondition::fillHolds(float amount) const {
    const double difference = static_cast<double>(amount) - command_.fillValue;
    switch (command_.comparison) {
        case Comparison::Less:
            return difference < -kFillSlack;
        case Comparison::LessOrEqual:
            return difference <= kFillSlack;
        case Comparison::Equal:
            return std::abs(difference) <= kFillSlack;
        case Comparison::GreaterOrEqual:
            return difference >= -kFillSlack;
        case Comparison::Greater:
            return difference > kFillSlack;
    }
    return false;
}

bool ScriptCondition::newLogLine() const {
    const fw::Log& log = world_.log();
    const auto& kept = log.entries();
    // Counts the lines written since logFrom_, capped at how many are still kept. With logFrom_
    // 120, 150 lines written and 20 kept, 30 are new and all 20 kept ones are searched; with
    // logFrom_ 145 only the last 5 are. The inner min keeps the unsigned subtraction from
    // wrapping, the outer one keeps the search from starting before the first entry.
    const std::size_t fresh =
        std::min(log.linesWritten() - std::min(logFrom_, log.linesWritten()), kept.size());
    // The whole message must match, case included; a part of a line is not enough.
    return std::any_of(kept.end() - static_cast<std::ptrdiff_t>(fresh), kept.end(),
                       [&](const fw::LogEntry& entry) { return entry.message == command_.expected; });
}

std::string ScriptCondition::wanted() const {
    switch (command_.condition) {
        case Condition::Shown:
            return command_.path + " shown";
        case Condition::Hidden:
            return command_.path + " hidden";
        case Condition::Scene:
            return fmt::format("scene \"{}\"", command_.expected);
        case Condition::Setting:
            return fmt::format("setting {} = {}", command_.expected, command_.settingValue);
        case Condition::Text:
            return fmt::format("{} reading \"{}\"", command_.path, command_.expected);
        case Condition::Log:
            return fmt::format("log line \"{}\"", command_.expected);
        case Condition::Enabled:
            return fmt::format("{} {} enabled", command_.path, command_.type);
        case Condition::Disabled:
            return fmt::format("{} {} disabled", command_.path, command_.type);
        case Condition::Fill:
            return fmt::format("{} fill {} {:g}", command_.path, comparisonName(command_.comparison),
                               command_.fillValue);
        case Condition::AdUp:
            return "a full-screen ad up";
        case Condition::AdClosed:
            return "no full-screen ad up";
    }
    return {};
}

// Describes the state without judging it, so the text is meant to follow a holds() that was false;
// the log case in particular does not search again.
std::string ScriptCondition::found() const {
    const fw::GameObject* object = command_.path.empty() ? nullptr : world_.findPath(command_.path);
    // Answering for a missing object here lets the cases below use the object unchecked. They rely
    // on the command carrying a path whenever its condition is about an object.
    if (!command_.path.empty() && !object) return "there is no object " + command_.path;
    switch (command_.condition) {
        case Condition::Shown:
        case Condition::Hidden:
            if (object->activeInHierarchy()) return "it is shown";
            // An object can be active itself and still be hidden by an inactive ancestor; saying
            // so points the reader to the parent instead of this object.
            return object->activeSelf() ? "it is hidden (inside a hidden object)" : "it is hidden";
        case Condition::Scene:
            return fmt::format("the scene is \"{}\"", world_.scenes().activeSceneName());
        case Condition::Setting:
            if (!world_.settings().hasKey(command_.expected)) return "it is not set";
            return fmt::format("it is {}", world_.settings().getInt(command_.expected));
        case Condition::Text: {
            const fw::Text* label = object->getComponent<fw::Text>();
            return label ? fmt::format("it reads \"{}\"", label->text()) : "it has no Text";
        }
        case Condition::Log:
            return "no such line since the wait began";
        case Condition::Enabled:
        case Condition::Disabled: {
            const fw::Component* component = object->componentByType(command_.type);
            if (!component) return "it has no " + command_.type;
            return component->enabled() ? "it is enabled" : "it is disabled";
        }
        case Condition::Fill: {
            const fw::Image* image = object->getComponent<fw::Image>();
            return image ? fmt::format("its fill amount is {:g}", image->fillAmount) : "it has no Image";
        }
        case Condition::AdUp:
        case Condition::AdClosed:
            return world_.ads().shownAd() ? "an ad is up" : "none is up";
    }
    return {};
}
