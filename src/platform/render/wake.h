#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/render/effect_sphere.h"
#include "platform/render/water_surface.h"
#include "platform/time/burst_ring.h"

namespace fw {

// The foam a moving object leaves on the water's surface: a patch every `spacing` metres it moves
// while it is within `reach` of the surface (a diver leaves none), long along the way it went, each
// spreading and fading over `seconds` of game time. Without a WaterSurface in the scene the patches lie at
// the object's height.
class Wake : public Behaviour<Wake, "Wake"> {
public:
    static constexpr int kPatches = 10;  // alive at once; a further one takes the oldest one's place

    float spacing = 0.9f;
    float seconds = 0.35f;  // short, so the trail ends before the chase camera behind the beast
    float width = 0.5f;     // a new patch's width; it spreads to three times that, and half as much along
    float reach = 1.0f;
    glm::vec4 color{0.92f, 0.97f, 1.0f, 0.35f};

    void Start() override;
    void LateUpdate() override;
    // The patches shown at a game time.
    int patchesAt(float time) const;
    template <class Visit>
    void forEachPatch(float time, const Visit& visit) const {
        patches_.forEachLive(time, seconds,
                             [&](const Patch& patch, float life) { visit(look(patch, life)); });
    }

    static void describe(Registry<Wake>& r);

private:
    struct Patch {
        glm::vec3 at{0.0f};
        float heading = 0.0f;  // radians about +Y from +Z
    };
    EffectSphere look(const Patch& patch, float life) const;

    Ref<WaterSurface> surface_;
    BurstRing<kPatches, Patch> patches_;
    glm::vec3 lastLaid_{0.0f};
};

}  // namespace fw
