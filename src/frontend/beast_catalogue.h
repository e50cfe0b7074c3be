#pragma once

#include <array>
#include <string>
#include <vector>

#include "frontend/beast_prices.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/sprite.h"

namespace fw {
class SettingsStore;
}

// The shared beast choice, class-wide on the selection screen and read afresh at every use (it
// outlives the screen and belongs to the running game, not to one component).
struct SharedBeastChoice {
    int& (*kind)();     // beast kind 0 to 3
    int& (*costume)();  // costume index 0 to 2
};

// What the shop sells: four beasts (index = beast kind: 0 shark, 1 whale, 2 dolphin, 3 crocodile),
// three costumes each, their ownership keys in the settings store and their authored prices, with the
// selection screen's authored pieces that belong to each beast and the costume flag that says which
// beast the costume operations act on. Costume 0 of a bought beast is the beast itself.
class BeastCatalogue {
public:
    static constexpr int kShark = 0;
    static constexpr int kWhale = 1;
    static constexpr int kDolphin = 2;
    static constexpr int kCrocodile = 3;
    static constexpr int kBeastCount = 4;
    static constexpr int kCostumeCount = 3;

    // One costume: its ownership key and the screen's in-memory copy; none for the free shark.
    struct Costume {
        const char* key = nullptr;
        int* owned = nullptr;
    };

    struct Beast {
        std::array<Costume, kCostumeCount> costumes;
        const BeastPrices& prices;
        std::vector<fw::Ref<fw::GameObject>>& models;  // index = costume
        std::vector<const fw::Sprite*>& pictures;      // for the costume buttons
        fw::Ref<fw::GameObject>& camPoint;
        bool& flag;
    };

    explicit BeastCatalogue(std::array<Beast, kBeastCount> beasts) : beasts_(beasts) {}

    static bool isBeast(int kind) { return kind >= 0 && kind < kBeastCount; }
    static bool isCostume(int index) { return index >= 0 && index < kCostumeCount; }
    int price(int kind, int costume) const { return beast(kind).prices.costume(costume); }
    // The price label's text for a costume, written as the coin total is: plain digits ("2000").
    std::string priceText(int kind, int costume) const;

    const Beast& beast(int kind) const { return beasts_[static_cast<std::size_t>(kind)]; }
    const Costume& costume(int kind, int index) const {
        return beast(kind).costumes[static_cast<std::size_t>(index)];
    }

    // Never bought, as last read: the shark's free costume is never locked.
    bool locked(int kind, int index) const {
        const int* owned = costume(kind, index).owned;
        return owned && *owned == 0;
    }
    // The beast the costume buttons act on: the first one flagged, shark first.
    int costumeBeast() const { return firstFlagged({kShark, kWhale, kDolphin, kCrocodile}); }

    void readOwnership(const fw::SettingsStore& settings) const;
    // Ownership is read back from the store, so the screen shows what was really saved.
    void recordOwnership(fw::SettingsStore& settings, int kind, int index) const;

    bool anyFlag() const;
    // The first flagged beast in the given order of beast kinds, or -1.
    int firstFlagged(const std::array<int, kBeastCount>& order) const;
    void flagOnly(int kind) const;  // -1 clears every flag

private:
    std::array<Beast, kBeastCount> beasts_;
};
