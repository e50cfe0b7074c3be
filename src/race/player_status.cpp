/*
 * Keeps the stamina value and its bar. Update refills stamina by elapsed time, while
 * staminaDecrement takes a fixed amount per call as long as allowStamina is set. StopStamina
 * blocks that drain and shows a full green bar; RunStamina allows it again and turns the bar
 * white, leaving the stamina value as it is.
 */
#include "race/player_status.h"

#include "platform/audio/audio_system.h"
#include "platform/world/world.h"

namespace {

constexpr glm::vec4 kBarGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void PlayerStatus::describe(fw::Registry<PlayerStatus>& r) {
    r.purpose(
        "The player beast's stamina: drained by fast swimming (PlayerWayPointManager), refilled by time at "
        "one unit per second while the bar is shown, and topped up by taps once it has run below zero.");
    r.field("maxStamina", &PlayerStatus::maxStamina);
    r.field("stamina", &PlayerStatus::stamina);
    r.field("currentStamina", &PlayerStatus::currentStamina);
    r.field("allowStamina", &PlayerStatus::allowStamina);
    r.field("staminaBar", &PlayerStatus::staminaBar);
    r.operation("staminaDecrement", &PlayerStatus::staminaDecrement);
    r.operation("StopStamina", &PlayerStatus::StopStamina);
    r.operation("RunStamina", &PlayerStatus::RunStamina);
}

// The last refill may leave stamina a little above the maximum.
void PlayerStatus::Update() {
    fw::Image* bar = staminaBar.get();
    // The limit is tested before the refill, so 9.99 plus a frame of 0.02 seconds ends at 10.01
    // and the next frame adds nothing. Without a bar there is no refill at all.
    if (!bar || stamina >= maxStamina) return;
    stamina += world().time().deltaTime();
    currentStamina = stamina / kBarScale;
    bar->fillAmount = stamina / kBarScale;
}

void PlayerStatus::staminaDecrement() {
    if (!allowStamina) return;
    // The cue sounds only on the step that crosses zero: from 0.005 to -0.005 it plays, and
    // further steps below zero stay silent.
    const bool had = stamina >= 0.0f;
    stamina -= kDrainPerStep;
    if (had && stamina < 0.0f) world().audio().playCue("stamina_empty");
}

void PlayerStatus::StopStamina() {
    allowStamina = false;
    currentStamina = maxStamina;
    if (fw::Image* bar = staminaBar.get()) {
        bar->fillAmount = maxStamina / kBarScale;
        bar->color = kBarGreen;
    }
}

void PlayerStatus::RunStamina() {
    allowStamina = true;
    if (fw::Image* bar = staminaBar.get()) bar->color = kWhite;
}
