/*
 * Shows bubble bursts without simulating them. A burst is recorded as a start at the world's game
 * time, and each sphere is worked out afresh from its index and share of life, so equal inputs and
 * an unmoved object give the same picture.
 */
#include "platform/render/bubbles.h"

#include <cmath>

#include "platform/world/world.h"

namespace fw {

void Bubbles::describe(Registry<Bubbles>& r) {
    r.purpose("Bursts of bubbles that leave the object, rise, fall behind and go; a burst at each burst().");
    r.field("count", &Bubbles::count);
    r.field("seconds", &Bubbles::seconds);
    r.field("rise", &Bubbles::rise);
    r.field("drift", &Bubbles::drift);
    r.field("spread", &Bubbles::spread);
    r.field("size", &Bubbles::size);
    r.field("offset", &Bubbles::offset);
    r.field("color", &Bubbles::color);
}

void Bubbles::burst() {
    bursts_.begin(world().time().time());
}

int Bubbles::bubblesAt(float time) const {
    return count * bursts_.liveAt(time, seconds);
}

// Each bubble of a burst leaves on its side at its own pace, wobbling as it climbs, swelling a little
// and fading at the end.
EffectSphere Bubbles::bubble(int i, float life) const {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    // Paces go by pairs: bubbles 0 and 1 get 0.6, 2 and 3 get 0.8, 4 gets 1.0.
    const float pace = 0.6f + 0.4f * static_cast<float>(i / 2 % 3) / 2.0f;
    const float wobble = 0.1f * std::sin(life * 14.0f + static_cast<float>(i));
    const glm::vec3 local =
        offset + glm::vec3(side * (0.3f + spread * pace * life) + wobble, 0.0f, -drift * pace * life);
    const Transform& pose = gameObject().transform;
    EffectSphere sphere;
    // The climb is added after the rotation, so bubbles rise along world up however the object is
    // tilted.
    sphere.centre = pose.position() + pose.rotation() * local + glm::vec3(0.0f, rise * pace * life, 0.0f);
    sphere.size = glm::vec3(size * (0.6f + 0.4f * life + 0.15f * static_cast<float>(i % 3)));
    sphere.color = {glm::vec3(color), color.a * (1.0f - life * life)};
    return sphere;
}

}  // namespace fw
