/*
 * Measures how far the object moved since the last late update, eases that into a speed, and turns
 * the speed into the sway width and phase handed to the mesh renderer. Start must come first: it
 * fetches the renderer and the position the first measurement counts from.
 */
#include "race/beast_swim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/world/world.h"

namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
// A jump of the object (placed at the start) is not swimming.
constexpr float kFastestSwim = 40.0f;

}  // namespace

void BeastSwim::describe(fw::Registry<BeastSwim>& r) {
    r.purpose("Makes a beast's body swim: its model sways from head to tail, wider and quicker with speed.");
    r.field("sway", &BeastSwim::sway);
    r.field("restSway", &BeastSwim::restSway);
    r.field("fullSpeed", &BeastSwim::fullSpeed);
    r.field("restBeats", &BeastSwim::restBeats);
    r.field("beatsPerMetre", &BeastSwim::beatsPerMetre);
}

void BeastSwim::Start() {
    body_ = getComponent<fw::MeshRenderer>();
    last_ = gameObject().transform.position();
}

float BeastSwim::swayAt(float speed) const {
    const float share = std::clamp(speed / std::max(fullSpeed, 1e-3f), 0.0f, 1.0f);
    return restSway + (sway - restSway) * share;
}

float BeastSwim::beatsAt(float speed) const {
    return restBeats + beatsPerMetre * speed;
}

void BeastSwim::LateUpdate() {
    fw::MeshRenderer* body = body_.get();
    const float seconds = world().time().deltaTime();
    if (!body || seconds <= 0.0f) return;  // a paused game holds the beast still
    const glm::vec3 at = gameObject().transform.position();
    const float moved = glm::distance(at, last_) / seconds;
    last_ = at;
    // At 0.02 s a frame the speed closes 0.08 of the gap; the cap stops a frame longer than 0.25 s
    // from overshooting.
    if (moved < kFastestSwim) speed_ += (moved - speed_) * std::min(1.0f, seconds * kEasePerSecond);
    // Adding up the phase, not computing it from the time, keeps the tail from jumping when the
    // beat rate changes.
    phase_ = std::fmod(phase_ + seconds * beatsAt(speed_) * kTurn, kTurn);
    body->swim = {swayAt(speed_), phase_};
}
