#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

// Flashes the player's beast when it runs into something: a few quick pulses of light over its meshes,
// started by each hit its TapPlayerController counts.
class BeastFlash : public fw::Behaviour<BeastFlash, "BeastFlash"> {
public:
    static constexpr float kSeconds = 0.6f;
    static constexpr int kPulses = 3;

    glm::vec3 color{1.0f, 0.45f, 0.35f};

    void Update() override;
    // The light added at a time since the hit: pulses that fade, none from kSeconds on.
    glm::vec3 glowAt(float seconds) const;

    static void describe(fw::Registry<BeastFlash>& r);

private:
    void shine(glm::vec3 glow) const;

    int seenHits_ = 0;
    float elapsed_ = kSeconds;  // since the last hit; kSeconds or more: not flashing
};
