#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/render/camera.h"

class BoostManager;

// Widens the race camera's view with the player's speed, and further while a boost runs, easing
// towards it so the view breathes rather than jumps.
class SpeedLens : public fw::Behaviour<SpeedLens, "SpeedLens"> {
public:
    static constexpr float kSlowSpeed = 10.0f;  // knots: the rest view up to here
    static constexpr float kFastSpeed = 16.0f;  // the fast view from here
    static constexpr float kEasePerSecond = 3.0f;

    float restFieldOfView = 60.0f;
    float fastFieldOfView = 72.0f;
    float boostFieldOfView = 80.0f;

    void Start() override;
    void LateUpdate() override;
    // The view a speed asks for, with or without a boost running.
    float wantedFieldOfView(float speed, bool boosting) const;

    static void describe(fw::Registry<SpeedLens>& r);

private:
    fw::Ref<fw::Camera> lens_;
    fw::Ref<BoostManager> boost_;
};
