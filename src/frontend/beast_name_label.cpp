/*
 * Writes the name of the shared beast kind into the label on every update, so paging need not
 * notify it. A kind outside 0 to 3 gives empty text.
 */
#include "frontend/beast_name_label.h"

#include <array>

#include "frontend/beast_catalogue.h"
#include "frontend/gameplay.h"

void BeastNameLabel::describe(fw::Registry<BeastNameLabel>& r) {
    r.purpose("The selection screen's title: the name of the beast on show.");
    r.field("label", &BeastNameLabel::label);
}

std::string_view BeastNameLabel::nameOf(int kind) {
    // The position is the beast kind, so this order must match the catalogue's constants.
    static constexpr std::array<std::string_view, BeastCatalogue::kBeastCount> kNames = {"Shark", "Whale", "Dolphin",
                                                                                          "Crocodile"};
    return BeastCatalogue::isBeast(kind) ? kNames[static_cast<std::size_t>(kind)] : std::string_view{};
}

void BeastNameLabel::Update() {
    fw::Text* shown = label.get();
    if (!shown) return;
    shown->setText(nameOf(gameplay::playercount));
}
