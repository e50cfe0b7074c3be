/*
 * Each frame follows the game manager to the player's beast and writes its remaining hits into the
 * label. If a link on that way is null, the label keeps its last text.
 */
#include "race/hits_left.h"

#include <algorithm>

#include <fmt/format.h>

#include "levelflow/interaction_game_manager.h"
#include "race/tap_player_controller.h"

void HitsLeft::describe(fw::Registry<HitsLeft>& r) {
    r.purpose("The HUD's count of the hits the player's beast can still take before the race is lost.");
    r.field("label", &HitsLeft::label);
}

std::string HitsLeft::reading(int hits) {
    // One hit past the limit would give -1, so the floor makes it read 0.
    return fmt::format("Hits left: {}", std::max(TapPlayerController::kHitsToFail - hits, 0));
}

void HitsLeft::Update() {
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    const fw::GameObject* beast = manager ? manager->player.get() : nullptr;
    const TapPlayerController* taps = beast ? beast->getComponent<TapPlayerController>() : nullptr;
    fw::Text* shown = label.get();
    if (!taps || !shown) return;
    shown->setText(reading(taps->count));
}
