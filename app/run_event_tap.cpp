/*
 * Routes three callbacks, the trace sink, the log observer and the settings write observer, into
 * emit(), which stamps each event with the world's clock and calls the listeners in the order they
 * were added. The callbacks hold a pointer to the tap, so the destructor has to silence all three.
 */
#include "run_event_tap.h"

#include <optional>
#include <string>

#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

namespace {

// The stamp of an event owns "kind", "time", "real" and "frame"; an event field of the same name (an ad
// request's kind) is renamed so a trace line never holds the name twice.
nlohmann::json withoutStampNames(const nlohmann::json& fields) {
    nlohmann::json out = nlohmann::json::object();
    // Fields that are not an object become an empty one, so listeners can look keys up.
    if (!fields.is_object()) return out;
    for (const auto& [key, value] : fields.items()) {
        if (key == "kind") {
            out["type"] = value;
        } else if (key == "time" || key == "real" || key == "frame") {
            out["event_" + key] = value;
        } else {
            out[key] = value;
        }
    }
    return out;
}

}  // namespace

RunEventTap::RunEventTap(fw::World& world) : world_(world) {
    world.trace().setSink(
        [this](std::string_view kind, const nlohmann::json& fields) { emit(kind, fields); });
    // The flag is held weakly on purpose: a shared copy in the observer would keep it from ever
    // expiring.
    world.log().addObserver([this, attached = std::weak_ptr<bool>(attached_)](const fw::LogEntry& entry) {
        if (attached.expired()) return;
        emit("log", {{"level", fw::logLevelName(entry.level)}, {"message", entry.message}});
    });
    world.settings().setWriteObserver([this](std::string_view key, std::optional<int> value) {
        // An empty key reports that everything was cleared; a key without a value is a deletion,
        // sent on as JSON null.
        if (key.empty()) {
            emit("settings_cleared", nlohmann::json::object());
        } else {
            emit("setting", {{"key", key}, {"value", value ? nlohmann::json(*value) : nlohmann::json()}});
        }
    });
}

RunEventTap::~RunEventTap() {
    world_.trace().setSink({});
    world_.settings().setWriteObserver({});
    attached_.reset();
}

void RunEventTap::emit(std::string_view kind, const nlohmann::json& fields) {
    const fw::Time& time = world_.time();
    const RunEvent event{std::string(kind), withoutStampNames(fields), time.time(),
                         time.preciseUnscaledTime(), time.frameCount()};
    for (const Listener& listener : listeners_) listener(event);
}
