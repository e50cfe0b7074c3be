#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/render/effect_sphere.h"
#include "platform/time/burst_ring.h"

namespace fw {

// Bursts of bubbles that leave the object at a point of its own (under a beast's flanks), rise, fall
// behind to the sides, clear of the beast seen from behind, and go, each burst over `seconds` of game time: a
// paused game holds them still. The bubbles go with the object as it moves, so a fast swimmer keeps its burst
// in view.
class Bubbles : public Behaviour<Bubbles, "Bubbles"> {
public:
    static constexpr int kBursts = 3;  // alive at once; a further burst takes the oldest one's place

    int count = 5;  // bubbles in a burst, leaving by turns on the left and on the right
    float seconds = 0.7f;
    float rise = 0.9f;    // metres a bubble climbs over its life
    float drift = 2.4f;   // metres it falls behind the object
    float spread = 0.9f;  // metres it moves out to its side
    float size = 0.15f;
    glm::vec3 offset{0.0f, -0.35f, -0.4f};  // where the bubbles leave, in the object's space
    glm::vec4 color{0.85f, 0.95f, 1.0f, 0.7f};

    // A burst from now.
    void burst();
    // The bubbles shown at a game time.
    int bubblesAt(float time) const;
    template <class Visit>
    void forEachBubble(float time, const Visit& visit) const {
        bursts_.forEachLive(time, seconds, [&](std::monostate, float life) {
            for (int i = 0; i < count; ++i) visit(bubble(i, life));
        });
    }

    static void describe(Registry<Bubbles>& r);

private:
    // Bubble i of a burst at a share of its life.
    EffectSphere bubble(int i, float life) const;

    BurstRing<kBursts> bursts_;
};

}  // namespace fw
