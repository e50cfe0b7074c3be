#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

// `finwhirl settings`: prints the keys and values of a settings store, one "key = value" per line.
class SettingsListing {
public:
    // No folder: the user's data folder. Returns the exit status; a damaged store is reported (1).
    static int print(const std::optional<std::filesystem::path>& dataDir, std::ostream& out,
                     std::ostream& err);
};
