#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"

class BoostManager;

// Lights the player's beast: a few quick pulses over its meshes at each hit its TapPlayerController
// counts, and a steady golden shimmer while a boost runs.
class BeastFlash : public fw::Behaviour<BeastFlash, "BeastFlash"> {
public:
    static constexpr float kSeconds = 0.6f;
    static constexpr int kPulses = 3;

    static constexpr float kShimmerPerSecond = 5.0f;

    glm::vec3 color{1.0f, 0.45f, 0.35f};
    glm::vec3 boostColor{0.45f, 0.36f, 0.05f};

    void Start() override;
    void Update() override;
    // The light added at a time since the hit: pulses that fade, none from kSeconds on.
    glm::vec3 glowAt(float seconds) const;
    // The boost's light at a time of the run: never dark, never as bright as a hit.
    glm::vec3 boostGlowAt(float time) const;

    static void describe(fw::Registry<BeastFlash>& r);

private:
    void shine(glm::vec3 glow);

    fw::Ref<BoostManager> boost_;
    bool lit_ = false;  // some light is on the meshes
    int seenHits_ = 0;
    float elapsed_ = kSeconds;  // since the last hit; kSeconds or more: not flashing
};
