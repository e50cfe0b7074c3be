/*
 * Turns run events into timed lines of plain text. show() asks describe() for the words, which
 * chooses by the event's kind, and an event without a description prints nothing. Events about
 * shown objects and label texts carry an object path, so the object is looked up in the world and
 * compared with the references that the game's managers and screens hold. The last time scale is
 * the one thing remembered between events, so they have to arrive in order for the pause and
 * resume lines to be right.
 */
#include "progress_printer.h"

#include <ostream>

#include <fmt/format.h>

#include "ads/user_consent_seting.h"
#include "frontend/privacy_policy.h"
#include "frontend/tutorials.h"
#include "frontend/video_logo.h"
#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "platform/world/world.h"
#include "race/start_count_down.h"
#include "trace_writer.h"

namespace {

// Compares identity, not names, so two objects called the same are told apart. A reference that
// yields null matches nothing.
bool is(const fw::Ref<fw::GameObject>& reference, const fw::GameObject& object) {
    return reference.get() == &object;
}

// An object counts as within itself. A null ancestor gives false, as the walk ends before node
// could equal it.
bool isWithin(const fw::GameObject& object, const fw::GameObject* ancestor) {
    for (const fw::GameObject* node = &object; node; node = node->parent())
        if (node == ancestor) return true;
    return false;
}

// A missing key gives empty text. Values that are not strings come back as JSON: 3 as "3", and
// null as "null", which describeSetting() relies on.
std::string text(const nlohmann::json& fields, const char* key) {
    const auto found = fields.find(key);
    if (found == fields.end()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

}  // namespace

// Seconds are padded to seven characters so the lines align: 3.5 prints as "[   3.50s]".
void ProgressPrinter::show(const RunEvent& event) {
    // One flushed line at a time, so a watcher (or a killed run's output) is never behind the game.
    if (const auto line = describe(event))
        out_ << fmt::format("[{:7.2f}s] {}\n", event.realTime, *line) << std::flush;
}

// Kinds not named here, such as "motion", fall through to the end and stay silent. The method is
// not const because a time scale event updates timeScale_.
std::optional<std::string> ProgressPrinter::describe(const RunEvent& event) {
    const nlohmann::json& fields = event.fields;
    if (event.kind == "scene_loaded") return fmt::format("Scene \"{}\" loaded", text(fields, "scene"));
    if (event.kind == "shown") return describeShown(text(fields, "object"));
    if (event.kind == "text") return describeText(event);
    // An event without a scale counts as normal speed.
    if (event.kind == "time_scale") return describeTimeScale(fields.value("scale", 1.0f));
    if (event.kind == "ad_request") return describeAd(event);
    if (event.kind == "setting") return describeSetting(event);
    if (event.kind == "settings_cleared") return std::string("All saved data deleted");
    if (event.kind == "log")
        return fmt::format("Log ({}): {}", text(fields, "level"), text(fields, "message"));
    if (event.kind == "open_url") return "Opens " + text(fields, "url");
    if (event.kind == "quit") return std::string("The game quits");
    if (event.kind == "bot") return "Bot " + text(fields, "action");
    if (event.kind == "script") return describeScript(event);
    return std::nullopt;
}

// The first describer that knows the object wins, so an object is reported once even if several
// hold it. A path that no longer leads to an object gives no line.
std::optional<std::string> ProgressPrinter::describeShown(const std::string& path) const {
    const fw::GameObject* object = world_.findPath(path);
    if (!object) return std::nullopt;
    if (auto popUp = describePopUp(*object)) return popUp;
    if (auto stage = describeStage(*object)) return stage;
    return describeFrontEnd(*object);
}

std::optional<std::string> ProgressPrinter::describePopUp(const fw::GameObject& object) const {
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    // Without a manager there are no pop-ups to compare with, and describeShown() goes on to the
    // stages and the front end.
    if (!manager) return std::nullopt;
    const int level = manager->currentLevel;
    if (is(manager->successPanel, object)) return fmt::format("Level {} won: success pop-up", level);
    // The leading space belongs to the reason, so an empty one leaves no gap: "Level 3 lost: skip
    // offer" against "Level 3 lost (time): skip offer".
    const std::string why = manager->lossReason.empty() ? "" : " (" + manager->lossReason + ")";
    if (is(manager->failedPanel, object)) return fmt::format("Level {} lost{}: failure pop-up", level, why);
    if (is(manager->skipPanel, object)) return fmt::format("Level {} lost{}: skip offer", level, why);
    if (is(manager->startPanel, object)) return fmt::format("Start pop-up of level {}", level);
    if (is(manager->rateusPanel, object)) return std::string("Rate-us pop-up");
    if (is(manager->pausePanel, object)) return std::string("Pause menu");
    if (is(manager->infoPanel, object)) return std::string("Instructions pop-up");
    // The holder is tested before its levelObject is read, since the manager may have none.
    if (manager->cLevelHolder && is(manager->cLevelHolder->levelObject, object))
        return fmt::format("Level {} begins ({})", level, object.name);
    return std::nullopt;
}

// Stages are counted from 1: the object at index 0 of four prefabs reads "Stage 1 of 4".
std::optional<std::string> ProgressPrinter::describeStage(const fw::GameObject& object) const {
    for (const LevelManager* sequencer : world_.findObjectsOfType<LevelManager>()) {
        const auto& stages = sequencer->actionPrefabs;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            if (is(stages[i].prefab, object))
                return fmt::format("Stage {} of {}: {}", i + 1, stages.size(), object.name);
        }
    }
    return std::nullopt;
}

std::optional<std::string> ProgressPrinter::describeFrontEnd(const fw::GameObject& object) const {
    for (const UserConsentSeting* consent : world_.findObjectsOfType<UserConsentSeting>())
        if (is(consent->consentPopUp, object)) return std::string("Advertising consent pop-up");
    for (const PrivacyPolicy* privacy : world_.findObjectsOfType<PrivacyPolicy>(true))
        if (is(privacy->loadingobj, object)) return std::string("Privacy policy accepted: loading");
    for (const Tutorials* tutorial : world_.findObjectsOfType<Tutorials>())
        if (is(tutorial->Tutorial, object)) return std::string("Tutorial");
    for (const VideoLogo* splash : world_.findObjectsOfType<VideoLogo>(true))
        if (is(splash->mainmenu, object)) return std::string("Main menu");
    return std::nullopt;
}

// Only labels at or below a countdown's race panel are reported; text set on other labels gives no
// line.
std::optional<std::string> ProgressPrinter::describeText(const RunEvent& event) const {
    const fw::GameObject* label = world_.findPath(text(event.fields, "object"));
    if (!label) return std::nullopt;
    for (const StartCountDown* countdown : world_.findObjectsOfType<StartCountDown>()) {
        if (isWithin(*label, countdown->m_RacePanel.get())) return "Countdown: " + text(event.fields, "text");
    }
    return std::nullopt;
}

// Only a change between stopped and running gives a line: 1 to 0 pauses, 0 to 0.5 resumes, and 1
// to 0.5 says nothing.
std::optional<std::string> ProgressPrinter::describeTimeScale(float scale) {
    // The old scale has to be read before the next line replaces it.
    const bool wasPaused = timeScale_ <= 0.0f;
    timeScale_ = scale;
    if (!wasPaused && scale <= 0.0f) return std::string("Game paused");
    if (wasPaused && scale > 0.0f) return std::string("Game resumes");
    return std::nullopt;
}

std::string ProgressPrinter::describeSetting(const RunEvent& event) {
    const std::string key = text(event.fields, "key");
    const std::string value = text(event.fields, "value");
    // A deleted setting arrives as JSON null, which text() turns into "null". Testing it before
    // the key makes a deleted "TotalScore" read as a deletion rather than as "Coins: null".
    if (value == "null") return fmt::format("Saved \"{}\" deleted", key);
    if (key == "TotalScore") return "Coins: " + value;
    return fmt::format("Saved \"{}\" = {}", key, value);
}

// The request's own kind is found under "type", because RunEventTap renames a "kind" field to keep
// it apart from the event's kind.
std::string ProgressPrinter::describeAd(const RunEvent& event) {
    const std::string network = text(event.fields, "network");
    return "Ad requested: " + text(event.fields, "type") + (network.empty() ? "" : " (" + network + ")");
}

// An empty or missing "failure" means the command succeeded. A "value" is printed whenever the
// field is there, even if it is null, and a failure comes after it.
std::string ProgressPrinter::describeScript(const RunEvent& event) {
    const std::string failure = text(event.fields, "failure");
    std::string line =
        fmt::format("Script line {}: {}", text(event.fields, "line"), text(event.fields, "command"));
    if (event.fields.contains("value")) line += " -> " + TraceWriter::tidied(event.fields["value"]).dump();
    return failure.empty() ? line : line + " FAILED: " + failure;
}
