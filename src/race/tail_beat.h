#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"

// Shows each accepted stroke on the beast: its body swings to one side and back once, with the swing
// dying out over the beat.
class TailBeat : public fw::Behaviour<TailBeat, "TailBeat"> {
public:
    static constexpr float kSeconds = 0.35f;

    fw::Ref<fw::GameObject> body;  // the part that swings
    float degrees = 14.0f;         // the widest swing

    void Start() override;
    void Update() override;
    // Starts a beat over (a stroke in the middle of one restarts it).
    void beat();
    // The swing at a time since the stroke, degrees; none from kSeconds on.
    float swingAt(float seconds) const;

    static void describe(fw::Registry<TailBeat>& r);

private:
    glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
    float elapsed_ = kSeconds;
};
