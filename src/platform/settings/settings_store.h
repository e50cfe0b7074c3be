#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/settings/settings_error.h"

namespace fw {

// The game's persistent settings: integer values by text key, kept in one SQLite file.
// Every write is committed before the call returns: the game being killed or crashing at any moment
// never loses a setting it was told was saved, and the file is never left damaged. A commit reaches
// the disk itself when the system writes its file cache out (or when the log is folded into the
// file), so a power cut or a crash of the system can roll back the last saves before that. A damaged or foreign file (another program's database, an empty file) is
// reported with SettingsError at open and left exactly as it was found; the store never resets or
// rewrites it. While another program holds the file's lock, a read or save waits a few seconds, then
// throws SettingsError; the engine reports it and play goes on.
// Keys must be non-empty. A store is used from one thread at a time.
class SettingsStore {
public:
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
    // For looking only: nothing is created or written, and a read-only file can be listed.
    static std::unique_ptr<SettingsStore> openReadOnly(const std::filesystem::path& file);
    static std::unique_ptr<SettingsStore> inMemory();
    static std::filesystem::path defaultDataDir();
    static constexpr const char* kFileName = "settings.db";

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key, int fallback = 0) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    std::vector<std::pair<std::string, int>> entries() const;
    const std::filesystem::path& file() const;

    // Runs writes that belong together (a level's progress and its coins) as one transaction: all of
    // them are stored, or none when one fails (the failure is then rethrown). Observers hear of the
    // writes once they are committed. A transaction inside another is part of it.
    void transaction(const std::function<void()>& writes);
    // How long to wait for another program's lock before a read or save fails.
    void setBusyTimeout(std::chrono::milliseconds timeout);

    // Called after every committed write: setInt -> (key, value), deleteKey -> (key, nullopt),
    // deleteAll -> ("", nullopt). Not called when the write fails.
    using WriteObserver = std::function<void(std::string_view key, std::optional<int> value)>;
    void setWriteObserver(WriteObserver observer);
    // Called with the message of every read or save that fails once the store is open, just before
    // it is thrown, wherever the caller catches it (the engine puts it on screen).
    using FailureObserver = std::function<void(std::string_view message)>;
    void setFailureObserver(FailureObserver observer);

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    static void createFresh(const Impl& store);
    void notify(std::string_view key, std::optional<int> value) const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace fw
