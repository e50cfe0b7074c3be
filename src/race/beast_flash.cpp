/*
 * Sets the glow of the beast's meshes each frame from the tap count and the boost state. A running
 * hit flash wins over the boost shimmer, and darkness follows when neither applies.
 */
#include "race/beast_flash.h"

#include <cmath>
#include <numbers>

#include "platform/render/mesh_renderer.h"
#include "platform/world/world.h"
#include "race/boost_manager.h"
#include "race/tap_player_controller.h"

void BeastFlash::describe(fw::Registry<BeastFlash>& r) {
    r.purpose("Lights the player's beast: quick pulses at each hit and a golden shimmer while a boost runs.");
    r.field("color", &BeastFlash::color);
    r.field("boostColor", &BeastFlash::boostColor);
}

void BeastFlash::Start() {
    boost_ = world().findObjectOfType<BoostManager>();
}

void BeastFlash::Update() {
    const TapPlayerController* taps = getComponent<TapPlayerController>();
    if (!taps) return;
    if (taps->count != seenHits_) {
        // A falling count, say 5 to 0, is taken over without a flash, so the next hit still reads
        // as a rise.
        if (taps->count > seenHits_) elapsed_ = 0.0f;
        seenHits_ = taps->count;
    }
    const BoostManager* boost = boost_.get();
    if (elapsed_ < kSeconds) {
        elapsed_ += world().time().deltaTime();
        shine(glowAt(elapsed_));
    } else if (boost && boost->stamina) {
        shine(boostGlowAt(world().time().time()));
    } else if (lit_) {
        // Runs once: shine() clears lit_, so later dark frames skip the mesh walk.
        shine(glm::vec3(0.0f));
    }
}

glm::vec3 BeastFlash::glowAt(float seconds) const {
    if (seconds >= kSeconds || seconds < 0.0f) return glm::vec3(0.0f);
    const float t = seconds / kSeconds;
    const float pulse = std::sin(t * static_cast<float>(kPulses) * std::numbers::pi_v<float>);
    // Squaring keeps every pulse positive, and the last factor fades them: halfway through, at
    // most half of color remains.
    return color * (pulse * pulse * (1.0f - t));
}

glm::vec3 BeastFlash::boostGlowAt(float time) const {
    // Swings between 0.5 and 1.0 of boostColor, so the shimmer never goes dark.
    return boostColor * (0.75f + 0.25f * std::sin(time * kShimmerPerSecond * 2.0f * std::numbers::pi_v<float>));
}

void BeastFlash::shine(glm::vec3 glow) {
    lit_ = glow != glm::vec3(0.0f);
    for (fw::MeshRenderer* mesh : gameObject().getComponentsInChildren<fw::MeshRenderer>(true)) mesh->glow = glow;
}
