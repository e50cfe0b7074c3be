/*
 * Builds a JSON snapshot of what the running game offers a finger at the moment of the call.
 * describePage() works out once how the reference screen fits the page, and that same fit turns
 * both button and ad rectangles into page coordinates. The swimming and swipe parts are found
 * through the tap controllers in the world, so without one they come out as null and an empty
 * string.
 */
#include "page_probe.h"

#include <nlohmann/json.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/mediation_layer.h"
#include "platform/core/game_object.h"
#include "platform/reflect/operation_binding.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/screen_layout.h"
#include "platform/world/world.h"
#include "race/player_status.h"
#include "race/player_way_point_manager.h"
#include "race/tap_player_controller.h"

namespace {

// A button with a place on the page that a finger there presses.
bool takesTaps(const fw::Button& button) {
    return fw::ScreenLayout::hasArea(button.screenRect) && fw::ScreenLayout::whyOutOfReach(button).empty();
}

nlohmann::json bindings(const fw::Button& button) {
    // Starting from an explicit array keeps a button without bindings at [] instead of null.
    nlohmann::json out = nlohmann::json::array();
    for (const fw::OperationBinding& binding : button.onClick)
        out.push_back({{"component", binding.component}, {"operation", binding.operation},
                       {"arguments", binding.arguments}});
    return out;
}

// A rectangle of the reference screen (pixels, origin bottom left) on the page (CSS pixels, top left).
nlohmann::json placeOnPage(glm::vec4 rect, const fw::ScreenFit& fit) {
    const float left = fit.offset.x + rect.x * fit.scale;
    // The y axis flips here: the rectangle's top edge, y plus height, is measured from the bottom
    // and taken off the window height. With a window 800 high, offset 50, scale 0.5, y 100 and
    // height 200, top is 800 - (50 + 150) = 600.
    const float top = fit.window.y - (fit.offset.y + (rect.y + rect.w) * fit.scale);
    return {{"x", left}, {"y", top}, {"width", rect.z * fit.scale}, {"height", rect.w * fit.scale}};
}

// The player's swimming: speed, the speed from which stamina drains, and stamina as a fraction.
nlohmann::json swimming(fw::World& world) {
    for (TapPlayerController* taps : world.findObjectsOfType<TapPlayerController>()) {
        const auto* swimmer = taps->gameObject().getComponent<PlayerWayPointManager>();
        const auto* status = taps->gameObject().getComponent<PlayerStatus>();
        // A controller whose object lacks either component is passed over, so the first complete
        // one gives the numbers.
        if (!swimmer || !status) continue;
        return {{"speed", swimmer->speed},
                {"drainingSpeed", PlayerWayPointManager::kDrainingSpeed},
                {"tapSpeed", TapPlayerController::kTapSpeed},
                {"stamina", status->stamina / status->maxStamina}};
    }
    return nullptr;
}

std::string swipeHint(fw::World& world) {
    for (TapPlayerController* taps : world.findObjectsOfType<TapPlayerController>()) {
        // Entry 0 is the up hint and entry 1 the down hint; a shorter list, null entries and
        // inactive ones are tolerated, and up wins if a controller shows both.
        for (std::size_t i = 0; i < taps->info.size() && i < 2; ++i)
            if (taps->info[i] && taps->info[i]->activeInHierarchy()) return i == 0 ? "up" : "down";
    }
    return "";
}

}  // namespace

std::string describePage(fw::World& world, glm::vec2 pageSize) {
    const fw::ScreenFit fit = fw::ScreenFit::of(pageSize);
    nlohmann::json buttons = nlohmann::json::array();
    for (fw::Button* button : world.findObjectsOfType<fw::Button>()) {
        if (!takesTaps(*button)) continue;
        nlohmann::json entry = placeOnPage(button->screenRect, fit);
        entry["path"] = button->gameObject().path();
        entry["onClick"] = bindings(*button);
        buttons.push_back(std::move(entry));
    }
    return nlohmann::json{{"scene", world.scenes().activeSceneName()},
                          {"timeScale", world.time().timeScale()},
                          {"buttons", std::move(buttons)},
                          {"swipe", swipeHint(world)},
                          {"swimming", swimming(world)},
                          {"adClose", world.ads().shownAd() ? placeOnPage(fw::AdOverlay::kCloseButton, fit)
                                                            : nlohmann::json(nullptr)}}
        .dump();
}
