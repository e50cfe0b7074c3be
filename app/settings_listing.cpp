/*
 * Lists, sets and deletes whole-number settings in the store of a given or default data folder.
 * Each operation finds the file through storeFile(), writes its result to out and its errors to
 * err, and returns 0 for success or 1 for failure. A SettingsError thrown on the way is turned
 * into such a message and does not leave these methods.
 */
#include "settings_listing.h"

#include <charconv>
#include <ostream>

#include "platform/settings/settings_store.h"

namespace {

// The store in the folder; a folder that is a file (a mistyped argument) is refused, not looked into.
std::filesystem::path storeFile(const std::optional<std::filesystem::path>& dataDir) {
    const std::filesystem::path folder = dataDir.value_or(fw::SettingsStore::defaultDataDir());
    std::error_code error;
    // The error-code overloads keep a path that cannot be examined from throwing a filesystem
    // error here. A folder that does not exist passes; only an existing non-folder is refused.
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
        throw fw::SettingsError(folder.string() + " is not a folder");
    return folder / fw::SettingsStore::kFileName;
}

// The whole text must be used up: "12" and "-3" pass, while "12a" stops early and "99999999999" is
// out of range. Empty text, a leading space or a plus sign is refused as well.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

int SettingsListing::print(const std::optional<std::filesystem::path>& dataDir, std::ostream& out,
                           std::ostream& err) {
    try {
        const std::filesystem::path file = storeFile(dataDir);
        // exists() follows links, so a link to nowhere looks absent to it; is_symlink() sees the
        // link itself and lets it go on to the open, which can report it.
        std::error_code error;
        // Looking must not create a store where none was; a link to nowhere is named as such.
        if (!std::filesystem::exists(file, error) && !std::filesystem::is_symlink(file, error)) {
            out << "No settings stored yet (" << file.string() << " does not exist).\n";
            return 0;
        }
        const auto store = fw::SettingsStore::openReadOnly(file);
        const auto entries = store->entries();
        if (entries.empty()) out << "No keys stored in " << file.string() << ".\n";
        for (const auto& [key, value] : entries) out << key << " = " << value << '\n';
        return 0;
    } catch (const fw::SettingsError& error) {
        err << "finwhirl settings: " << error.what() << '\n';
        return 1;
    }
}

int SettingsListing::set(const std::optional<std::filesystem::path>& dataDir, const std::string& key,
                         const std::string& value, std::ostream& out, std::ostream& err) {
    // Value and key are checked before the store is opened, so a bad argument leaves it untouched.
    const std::optional<int> number = wholeNumber(value);
    if (!number) {
        err << "finwhirl settings set: " << value << " is not a 32-bit whole number\n";
        return 1;
    }
    if (key.empty()) {
        err << "finwhirl settings set: the key is empty\n";
        return 1;
    }
    try {
        fw::SettingsStore::open(storeFile(dataDir))->setInt(key, *number);
        // Prints the parsed number, not the text given: "007" is echoed as 7.
        out << key << " = " << *number << '\n';
        return 0;
    } catch (const fw::SettingsError& error) {
        err << "finwhirl settings set: " << error.what() << '\n';
        return 1;
    }
}

// Having nothing to delete is a success: an empty key, a missing file and an unknown key all give
// the same message and return 0.
int SettingsListing::remove(const std::optional<std::filesystem::path>& dataDir, const std::string& key,
                            std::ostream& out, std::ostream& err) {
    try {
        const std::filesystem::path file = storeFile(dataDir);
        std::error_code error;
        // Tested before opening, so a delete does not open a store where there is no file.
        if (key.empty() || !std::filesystem::exists(file, error)) {
            out << "Nothing stored under \"" << key << "\".\n";
            return 0;
        }
        const auto store = fw::SettingsStore::open(file);
        if (!store->hasKey(key)) {
            out << "Nothing stored under \"" << key << "\".\n";
            return 0;
        }
        store->deleteKey(key);
        out << "Deleted " << key << ".\n";
        return 0;
    } catch (const fw::SettingsError& error) {
        err << "finwhirl settings delete: " << error.what() << '\n';
        return 1;
    }
}
