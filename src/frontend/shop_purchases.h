#pragma once

#include "frontend/beast_catalogue.h"
#include "platform/core/ref.h"

class Celebration;
class ShopDisplay;

namespace fw {
class Canvas;
class Component;
}  // namespace fw

// Spending coins in the selection screen: Buy checks the price of the item on show and opens the
// confirmation or the not-enough-coins screen, Yes makes the purchase, and the pop-up buttons and the
// rewarded video's outcome close them. Coins are the integer under "TotalScore"; a charge always
// needs at least the price, so coins never go negative.
class ShopPurchases {
public:
    // The selection screen's fields this works on.
    struct State {
        bool& bought;  // coins already taken for the item on show
        int& scorecount;
        const bool& browsing;  // playerselect
        fw::Ref<fw::Canvas>& mainCanvas;
        fw::Ref<fw::Canvas>& costumePanel;
        fw::Ref<fw::Canvas>& confirmation;
        fw::Ref<fw::Canvas>& notEnough;
        fw::Ref<fw::Canvas>& notice;
        const int& rewardCoins;  // what a watched rewarded video pays
        const fw::Ref<Celebration>& celebration;
    };

    ShopPurchases(fw::Component& owner, State state, SharedBeastChoice choice,
                  const BeastCatalogue& catalogue, const ShopDisplay& display)
        : owner_(owner), state_(state), choice_(choice), catalogue_(catalogue), display_(display) {}

    int storedCoins() const;
    void closeAllPopUps() const;
    // The developer key: the label keeps the old total until the next coin refresh.
    void addDeveloperCoins() const;

    void buy() const;
    void confirm() const;
    void closePurchase() const;  // OK
    void closeNotice() const;    // popupok
    void videoWatched() const;
    void videoNotWatched() const;

private:
    void storeCoins(int coins) const;
    void checkBeast() const;
    void checkCostume() const;
    void openConfirmationIf(bool affordable) const;
    void buyBeast() const;
    void buyCostume(int beast) const;
    void buyCostumeCell(int beast, int costume) const;
    void showPurchase() const;
    void closeNotEnoughAnd(const fw::Ref<fw::Canvas>& other) const;
    void restoreCostumePanel() const;
    // The sound of a purchase or a reward, and the stars.
    void celebrate(const char* cue) const;

    fw::Component& owner_;
    State state_;
    SharedBeastChoice choice_;
    const BeastCatalogue& catalogue_;
    const ShopDisplay& display_;
};
