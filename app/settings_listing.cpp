#include "settings_listing.h"

#include <ostream>

#include "platform/settings/settings_store.h"

int SettingsListing::print(const std::optional<std::filesystem::path>& dataDir, std::ostream& out,
                           std::ostream& err) {
    try {
        const std::filesystem::path file =
            dataDir.value_or(fw::SettingsStore::defaultDataDir()) / fw::SettingsStore::kFileName;
        // Looking must not create a store where none was.
        if (!std::filesystem::exists(file)) {
            out << "No settings stored yet (" << file.string() << " does not exist).\n";
            return 0;
        }
        const auto store = fw::SettingsStore::open(file);
        const auto entries = store->entries();
        if (entries.empty()) out << "No keys stored in " << file.string() << ".\n";
        for (const auto& [key, value] : entries) out << key << " = " << value << '\n';
        return 0;
    } catch (const fw::SettingsError& error) {
        err << "finwhirl settings: " << error.what() << '\n';
        return 1;
    }
}
