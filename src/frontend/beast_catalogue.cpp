/*
 * Moves ownership between the settings store and the screen's in-memory copies, and keeps the
 * costume flags. The methods can be const because each row holds pointers and references to the
 * screen's fields.
 */
#include "frontend/beast_catalogue.h"

#include <algorithm>

#include "platform/settings/settings_store.h"

std::string BeastCatalogue::priceText(int kind, int costume) const {
    return std::to_string(price(kind, costume));
}

void BeastCatalogue::readOwnership(const fw::SettingsStore& settings) const {
    for (const Beast& row : beasts_) {
        for (const Costume& cell : row.costumes) {
            // A costume without a key is skipped, leaving its copy untouched.
            if (cell.key) *cell.owned = settings.getInt(cell.key);
        }
    }
}

// Needs a costume with both a key and an owned pointer, which the free shark lacks.
void BeastCatalogue::recordOwnership(fw::SettingsStore& settings, int kind, int index) const {
    const Costume& cell = costume(kind, index);
    settings.setInt(cell.key, 1);
    *cell.owned = settings.getInt(cell.key);
}

bool BeastCatalogue::anyFlag() const {
    return std::any_of(beasts_.begin(), beasts_.end(), [](const Beast& row) { return row.flag; });
}

int BeastCatalogue::firstFlagged(const std::array<int, kBeastCount>& order) const {
    for (const int kind : order) {
        if (beast(kind).flag) return kind;
    }
    return -1;
}

void BeastCatalogue::flagOnly(int kind) const {
    for (int other = 0; other < kBeastCount; ++other) beast(other).flag = other == kind;
}
