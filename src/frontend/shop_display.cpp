/*
 * Switches the shop's shared controls between their owned and not-owned looks. It keeps references
 * to the screen's fields, so it follows later changes to them, and showLockState picks the look
 * from the catalogue's ownership flag. References left empty are skipped.
 */
#include "frontend/shop_display.h"

#include <string>

#include "frontend/beast_catalogue.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_switches.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

constexpr float kShopClickVolume = 0.4f;

}  // namespace

void ShopDisplay::click() const {
    if (fw::AudioSource* source = controls_.audio.get()) source->PlayOneShot(controls_.click, kShopClickVolume);
}

void ShopDisplay::showOwned() const {
    fw::setActive(controls_.prices, false);
    fw::setObjectActive(controls_.buy, false);
    fw::setObjectActive(controls_.select, true);
    fw::setActive(controls_.lock, false);
}

void ShopDisplay::showNotOwned() const {
    fw::setActive(controls_.prices, true);
    fw::setObjectActive(controls_.buy, true);
    fw::setObjectActive(controls_.select, false);
    fw::setActive(controls_.lock, true);
}

// Unlike showOwned, this leaves the price and the lock as they are.
void ShopDisplay::showSelectInsteadOfBuy() const {
    fw::setObjectActive(controls_.buy, false);
    fw::setObjectActive(controls_.select, true);
}

void ShopDisplay::hidePriceAndBuy() const {
    fw::setObjectActive(controls_.buy, false);
    fw::setActive(controls_.prices, false);
}

void ShopDisplay::hideLock() const {
    fw::setActive(controls_.lock, false);
}

void ShopDisplay::showCoins() const {
    // Reads scorecount through its reference, so the caller must have updated it first.
    showCoins(controls_.scorecount);
}

void ShopDisplay::showCoins(int coins) const {
    if (fw::Text* label = controls_.coins.get()) label->setText(std::to_string(coins));
}

void ShopDisplay::showLockState(int beast, int costume, std::string_view price) const {
    const BeastCatalogue::Costume& cell = catalogue_.costume(beast, costume);
    // A cell without a flag has nothing to buy and counts as owned, as with the plain shark, whose
    // entry in gameplay is empty.
    if (!cell.owned) {
        showOwned();
        return;
    }
    switch (*cell.owned) {
        case 0:
            showNotOwned();
            // The price is written only in this case, since the owned look hides it.
            if (fw::Text* label = controls_.price.get()) label->setText(price);
            break;
        case 1:
            showOwned();
            break;
        default:
            break;  // a value the shop never writes leaves the controls as they are
    }
}
