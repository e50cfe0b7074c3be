/*
 * Moves a purchase through two presses. buy checks the choice against the stored coins and swaps
 * the main canvas for a pop-up, and confirm then charges and records the item. The settings store
 * holds the true balance. scorecount is a working copy shared with the screen, read again before
 * each price check because other code can change the total in between. The bought flag, also
 * shared, stops a repeated Yes from charging twice. Nothing here clears it, so the owner must do
 * so when another item comes on show.
 */
#include "frontend/shop_purchases.h"

#include "frontend/beast_catalogue.h"
#include "frontend/celebration.h"
#include "frontend/shop_display.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_switches.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/world/world.h"

using fw::setComponentEnabled;

namespace {

// CLProgress::coinsKey spells the same key, and the level select shows its coins from there.
// Changing only one of them would split the balance in two.
constexpr const char* kCoinsKey = "TotalScore";
constexpr int kDeveloperCoins = 1000;

}  // namespace

int ShopPurchases::storedCoins() const {
    return owner_.world().settings().getInt(kCoinsKey);
}

void ShopPurchases::storeCoins(int coins) const {
    owner_.world().settings().setInt(kCoinsKey, coins);
}

// The main canvas and the costume panel stay as they are, so a caller that had them hidden must
// bring them back itself.
void ShopPurchases::closeAllPopUps() const {
    setComponentEnabled(state_.confirmation, false);
    setComponentEnabled(state_.notice, false);
    setComponentEnabled(state_.notEnough, false);
}

// Reads the total back after the write, so 250 stored coins leave both the store and scorecount at
// 1250.
void ShopPurchases::addDeveloperCoins() const {
    storeCoins(storedCoins() + kDeveloperCoins);
    state_.scorecount = storedCoins();
}

// A flagged beast is checked too, in browsing as in its costume view.
void ShopPurchases::buy() const {
    display_.click();
    if (state_.browsing) checkBeast();
    for (int beast = 0; beast < BeastCatalogue::kBeastCount; ++beast) {
        if (!catalogue_.beast(beast).flag) continue;
        // The panel is set for each flagged beast in turn, so with several flags the last one
        // decides whether it shows.
        setComponentEnabled(state_.costumePanel, beast != BeastCatalogue::kShark);
        checkCostume();
    }
}

void ShopPurchases::checkBeast() const {
    state_.scorecount = storedCoins();
    display_.click();
    // The shark is selected, not bought: no pop-up opens and the main canvas stays on.
    if (choice_.kind() == BeastCatalogue::kShark) {
        display_.showSelectInsteadOfBuy();
        return;
    }
    // isBeast comes first so that price is never asked about a kind outside the catalogue. Such a
    // choice counts as not affordable and opens the not-enough screen.
    openConfirmationIf(BeastCatalogue::isBeast(choice_.kind()) &&
                       state_.scorecount >= catalogue_.price(choice_.kind(), 0));
}

void ShopPurchases::checkCostume() const {
    state_.scorecount = storedCoins();
    display_.click();
    // Costume 0 has no purchase of its own, so it takes the same way out as the shark does in
    // checkBeast.
    if (choice_.costume() == 0) {
        display_.showSelectInsteadOfBuy();
        return;
    }
    openConfirmationIf(BeastCatalogue::isBeast(choice_.kind()) && BeastCatalogue::isCostume(choice_.costume()) &&
                       state_.scorecount >= catalogue_.price(choice_.kind(), choice_.costume()));
}

// The main canvas goes off in both cases. Each way out of the pop-ups has to switch it on again,
// as showPurchase, closeNotEnoughAnd and the two video outcomes do.
void ShopPurchases::openConfirmationIf(bool affordable) const {
    setComponentEnabled(affordable ? state_.confirmation : state_.notEnough, true);
    setComponentEnabled(state_.mainCanvas, false);
}

void ShopPurchases::confirm() const {
    state_.scorecount = storedCoins();
    display_.click();
    // The beast goes before the costumes: a completed beast purchase sets bought, which keeps
    // buyCostume from also charging under the same Yes.
    if (state_.browsing) buyBeast();
    for (int beast = 0; beast < BeastCatalogue::kBeastCount; ++beast) {
        if (!catalogue_.beast(beast).flag) continue;
        buyCostume(beast);
        setComponentEnabled(state_.costumePanel, true);
    }
}

void ShopPurchases::buyBeast() const {
    display_.click();
    state_.scorecount = storedCoins();
    const int kind = choice_.kind();
    // The price is checked again because the stored total may have changed since the confirmation
    // opened. Having exactly the price is enough and leaves 0 coins.
    if (!BeastCatalogue::isBeast(kind) || state_.scorecount < catalogue_.price(kind, 0))
        return;  // the confirmation stays open
    setComponentEnabled(state_.confirmation, false);
    if (kind == BeastCatalogue::kShark) return;
    fw::SettingsStore& settings = owner_.world().settings();
    // The beast and its price are stored together or not at all.
    settings.transaction([&] {
        catalogue_.recordOwnership(settings, kind, 0);
        // A second Yes for the same beast records it again but charges nothing.
        if (!state_.bought) storeCoins(state_.scorecount - catalogue_.price(kind, 0));
    });
    // Set only after the transaction, whose charge depends on the old value; set any earlier, the
    // beast would be recorded without being paid for.
    state_.bought = true;
    showPurchase();
}

// Closes the confirmation whether or not anything is bought. Unlike buyBeast, a repeated Yes stops
// at the bought test, so it neither records nor charges again.
void ShopPurchases::buyCostume(int beast) const {
    display_.click();
    state_.scorecount = storedCoins();
    setComponentEnabled(state_.confirmation, false);
    // Costume 0 comes with the beast; only the other costumes are bought.
    const int costume = choice_.costume();
    if (costume != 0 && BeastCatalogue::isCostume(costume) && !state_.bought &&
        state_.scorecount >= catalogue_.price(beast, costume))
        buyCostumeCell(beast, costume);
}

// Relies on buyCostume having just refreshed scorecount and compared it with the price. With 1000
// coins and a price of 300, the costume is recorded and 700 is stored in the same transaction.
void ShopPurchases::buyCostumeCell(int beast, int costume) const {
    fw::SettingsStore& settings = owner_.world().settings();
    settings.transaction([&] {
        catalogue_.recordOwnership(settings, beast, costume);
        storeCoins(state_.scorecount - catalogue_.price(beast, costume));
    });
    state_.bought = true;
    showPurchase();
}

void ShopPurchases::showPurchase() const {
    celebrate("purchase");
    // Read again after the charge, since scorecount still holds the total from before it.
    state_.scorecount = storedCoins();
    display_.showCoins();
    display_.showOwned();
    setComponentEnabled(state_.mainCanvas, true);
}

// Serves the confirmation and the not-enough screen alike: both are switched off, whichever was
// open.
void ShopPurchases::closePurchase() const {
    closeNotEnoughAnd(state_.confirmation);
}

void ShopPurchases::closeNotice() const {
    closeNotEnoughAnd(state_.notice);
}

void ShopPurchases::closeNotEnoughAnd(const fw::Ref<fw::Canvas>& other) const {
    display_.click();
    setComponentEnabled(state_.notEnough, false);
    setComponentEnabled(other, false);
    setComponentEnabled(state_.mainCanvas, true);
    restoreCostumePanel();
}

// The label shows the new stored total; scorecount keeps what it last read.
void ShopPurchases::videoWatched() const {
    celebrate("reward");
    // Adds to the stored total and not to scorecount, which may be out of date. The old scorecount
    // does no harm to a later purchase, because every check reads the store first.
    storeCoins(storedCoins() + state_.rewardCoins);
    display_.showCoins(storedCoins());
    setComponentEnabled(state_.notEnough, false);
    setComponentEnabled(state_.mainCanvas, true);
    restoreCostumePanel();
}

// Pays nothing, and closes the confirmation as well as the not-enough screen.
void ShopPurchases::videoNotWatched() const {
    setComponentEnabled(state_.confirmation, false);
    setComponentEnabled(state_.notEnough, false);
    setComponentEnabled(state_.mainCanvas, true);
}

void ShopPurchases::restoreCostumePanel() const {
    // Without a flagged beast the panel is left as it is, not switched off.
    if (catalogue_.anyFlag()) setComponentEnabled(state_.costumePanel, true);
}

void ShopPurchases::celebrate(const char* cue) const {
    owner_.world().audio().playCue(cue);
    // The stars are optional; the cue plays without them.
    if (Celebration* stars = state_.celebration.get()) stars->Play();
}
