#pragma once

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {

// The sea's surface at its object's height, as the 3D view shows it: what lies on the other side of
// the surface from the eye is seen through the water's colour with ripples running over it, what lies
// beneath takes moving light (caustics) on the faces turned up and fades into the deep water with its
// depth and the length of water the view runs through, and what stands far off above the water fades
// into the haze of the sky. The surface has no mesh of its own: it shows in everything drawn.
class WaterSurface : public Behaviour<WaterSurface, "WaterSurface"> {
public:
    glm::vec4 color{0.1f, 0.45f, 0.7f, 0.25f};      // alpha: how much it tints what is seen through it
    glm::vec4 deepColor{0.14f, 0.5f, 0.62f, 1.0f};  // what the water fades to
    float depthVisibility = 80.0f;                  // metres down at which the deep colour is all
    float distanceVisibility = 200.0f;              // metres of water the view sees through, at most
    float hazeStart = 160.0f;                       // metres from the eye where the sky's haze begins
    float hazeEnd = 420.0f;                         // where it has swallowed everything above water
    float caustics = 0.35f;                         // the moving light on the floor, 0: none
    float ripples = 0.35f;                          // the glints of the surface's ripples, 0: none
    float waveSpeed = 1.0f;                         // how fast ripples and caustics move

    static void describe(Registry<WaterSurface>& r) {
        r.purpose(
            "The sea's surface at its object's height: the view through it is tinted and rippled, the floor "
            "takes moving light, and depth and distance fade into the deep water.");
        r.field("color", &WaterSurface::color);
        r.field("deepColor", &WaterSurface::deepColor);
        r.field("depthVisibility", &WaterSurface::depthVisibility);
        r.field("distanceVisibility", &WaterSurface::distanceVisibility);
        r.field("hazeStart", &WaterSurface::hazeStart);
        r.field("hazeEnd", &WaterSurface::hazeEnd);
        r.field("caustics", &WaterSurface::caustics);
        r.field("ripples", &WaterSurface::ripples);
        r.field("waveSpeed", &WaterSurface::waveSpeed);
    }
};

}  // namespace fw
