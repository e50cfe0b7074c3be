#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

// `finwhirl settings`: prints the keys and values of a settings store, one "key = value" per line,
// opening it read-only; `settings set KEY VALUE` and `settings delete KEY` change one key, so that a
// designer or a test can set up a state (coins, a level) without editing the database by hand.
class SettingsListing {
public:
    // No folder: the user's data folder. Each returns the exit status; a damaged or foreign store is
    // reported (1) and left as it is.
    static int print(const std::optional<std::filesystem::path>& dataDir, std::ostream& out,
                     std::ostream& err);
    static int set(const std::optional<std::filesystem::path>& dataDir, const std::string& key,
                   const std::string& value, std::ostream& out, std::ostream& err);
    static int remove(const std::optional<std::filesystem::path>& dataDir, const std::string& key,
                      std::ostream& out, std::ostream& err);
};
