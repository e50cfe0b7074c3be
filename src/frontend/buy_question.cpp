/*
 * Words the purchase confirmation from the shop's current selection. Each LateUpdate works out the
 * item on offer, compares it with the one last worded, and rewrites the label only when they
 * differ.
 */
#include "frontend/buy_question.h"

#include "frontend/beast_catalogue.h"
#include "frontend/beast_name_label.h"
#include "frontend/gameplay.h"
#include "platform/ui/canvas.h"

void BuyQuestion::describe(fw::Registry<BuyQuestion>& r) {
    r.purpose("The shop's purchase confirmation: names the beast or costume on offer and its price.");
    r.field("shop", &BuyQuestion::shop);
    r.field("label", &BuyQuestion::label);
}

std::string BuyQuestion::question(const gameplay& shop, int kind, int costume) {
    const BeastCatalogue& catalogue = shop.catalogue();
    // costumeBeast gives -1 when no beast is flagged; that ends here as an empty question.
    if (!BeastCatalogue::isBeast(kind) || !BeastCatalogue::isCostume(costume)) return {};
    const std::string beast = "the " + std::string(BeastNameLabel::nameOf(kind));
    // Costumes are numbered from 1 for the player: kind 1 with costume index 1 reads "the Whale's
    // costume 2".
    const std::string item = costume == 0 ? beast : beast + "'s costume " + std::to_string(costume + 1);
    return "Buy " + item + " for " + catalogue.priceText(kind, costume) + " coins?";
}

// Browsing offers the beast on show; the costume view offers the costume picked of its beast.
void BuyQuestion::LateUpdate() {
    const fw::Canvas* confirmation = getComponent<fw::Canvas>();
    const gameplay* selling = shop.get();
    fw::Text* shown = label.get();
    // Without a canvas on its object, the confirmation counts as showing.
    if (!selling || !shown || (confirmation && !confirmation->enabled())) return;
    const Offer offer = selling->playerselect
                            ? Offer{static_cast<int>(gameplay::playercount), 0}
                            : Offer{selling->catalogue().costumeBeast(), static_cast<int>(gameplay::typecount)};
    if (offer == worded_) return;
    const std::string asked = question(*selling, offer.kind, offer.costume);
    // Returns before worded_ changes, so the label keeps its text and the offer is tried again
    // next frame.
    if (asked.empty()) return;
    shown->setText(asked);
    worded_ = offer;
}
