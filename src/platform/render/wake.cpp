/*
 * Lays foam patches along an object's path and turns each live one into a flattened shape to draw.
 * LateUpdate measures the travel since the last mark and starts a patch in the ring; look derives
 * size and opacity from the patch's life, so no patch needs updating between frames.
 */
#include "platform/render/wake.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/world/world.h"

namespace fw {

namespace {

constexpr float kAboveSurface = 0.03f;  // the foam lies on the water, not in it
constexpr float kThickness = 0.06f;

}  // namespace

void Wake::describe(Registry<Wake>& r) {
    r.purpose("The foam a moving object leaves on the water's surface, spreading and fading behind it.");
    r.field("spacing", &Wake::spacing);
    r.field("seconds", &Wake::seconds);
    r.field("width", &Wake::width);
    r.field("reach", &Wake::reach);
    r.field("color", &Wake::color);
}

void Wake::Start() {
    if (WaterSurface* water = world().findObjectOfType<WaterSurface>()) surface_ = *water;
    lastLaid_ = gameObject().transform.position();
}

void Wake::LateUpdate() {
    const glm::vec3 at = gameObject().transform.position();
    const glm::vec2 moved{at.x - lastLaid_.x, at.z - lastLaid_.z};
    if (glm::length(moved) < spacing) return;
    // The mark moves before the reach test, so distance covered out of reach is used up and the
    // next patch takes its heading from the latest stretch alone.
    lastLaid_ = at;
    const WaterSurface* water = surface_.get();
    const float surface = water ? water->gameObject().transform.position().y : at.y;
    if (std::abs(at.y - surface) > reach) return;
    // moved.y holds the Z travel, so going along +Z gives 0 and along +X gives pi/2.
    const float heading = std::atan2(moved.x, moved.y);
    patches_.begin(world().time().time(), {{at.x, surface + kAboveSurface, at.z}, heading});
}

int Wake::patchesAt(float time) const {
    return patches_.liveAt(time, seconds);
}

EffectSphere Wake::look(const Patch& patch, float life) const {
    // With the default width and spacing, a patch grows from 0.5 to 1.5 across and from 1.8 to 2.3
    // along.
    const float across = width * (1.0f + 2.0f * life);
    const float along = 2.0f * spacing + width * life;
    return {patch.at,
            {across, kThickness, along},
            glm::angleAxis(patch.heading, glm::vec3(0.0f, 1.0f, 0.0f)),
            {glm::vec3(color), color.a * (1.0f - life)}};
}

}  // namespace fw
