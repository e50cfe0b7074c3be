/*
 * A beat resets the clock, and Update then turns the body about its y axis, away from the pose
 * saved in Start, until the time is up.
 */
#include "race/tail_beat.h"

#include <cmath>
#include <numbers>

#include <glm/trigonometric.hpp>

#include "platform/world/world.h"

void TailBeat::describe(fw::Registry<TailBeat>& r) {
    r.purpose("Shows each accepted stroke on the beast: its body swings to one side and back once.");
    r.field("body", &TailBeat::body);
    r.field("degrees", &TailBeat::degrees);
}

void TailBeat::Start() {
    if (const fw::GameObject* swung = body.get()) rest_ = swung->transform.localRotation;
}

void TailBeat::beat() {
    elapsed_ = 0.0f;
}

float TailBeat::swingAt(float seconds) const {
    if (seconds < 0.0f || seconds >= kSeconds) return 0.0f;
    const float t = seconds / kSeconds;
    // One full sine wave, fading linearly: at 14 degrees, a quarter through gives 14 * 0.75 =
    // 10.5, three quarters through gives -3.5.
    return degrees * std::sin(t * 2.0f * std::numbers::pi_v<float>) * (1.0f - t);
}

void TailBeat::Update() {
    fw::GameObject* swung = body.get();
    if (!swung || elapsed_ >= kSeconds) return;
    // The step that reaches kSeconds still writes a swing of 0, which leaves the body exactly at
    // rest.
    elapsed_ += world().time().deltaTime();
    swung->transform.localRotation =
        rest_ * glm::angleAxis(glm::radians(swingAt(elapsed_)), glm::vec3(0.0f, 1.0f, 0.0f));
}
