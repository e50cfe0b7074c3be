/*
 * Polls the shop screen's catalogue in Update and switches each lock object to match, so a
 * purchase needs no call to this component.
 */
#include "frontend/costume_locks.h"

void CostumeLocks::describe(fw::Registry<CostumeLocks>& r) {
    r.purpose("The locks on the costume buttons: each shows while its costume is not owned.");
    r.field("shop", &CostumeLocks::shop);
    r.field("locks", &CostumeLocks::locks);
}

void CostumeLocks::Update() {
    const gameplay* screen = shop.get();
    if (!screen) return;
    const BeastCatalogue& catalogue = screen->catalogue();
    const int flagged = catalogue.costumeBeast();
    const int beast = flagged >= 0 ? flagged : gameplay::playercount;
    if (!BeastCatalogue::isBeast(beast)) return;
    for (std::size_t costume = 0; costume < locks.size(); ++costume) {
        fw::GameObject* lock = locks[costume].get();
        const int index = static_cast<int>(costume);
        // The index is checked before the catalogue is asked; an entry beyond the costumes counts
        // as unlocked, so its object is hidden.
        const bool locked = BeastCatalogue::isCostume(index) && catalogue.locked(beast, index);
        if (lock && lock->activeSelf() != locked) lock->SetActive(locked);
    }
}
