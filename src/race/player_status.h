#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/image.h"

// The player beast's stamina: drained by fast swimming (PlayerWayPointManager), refilled by time at
// one unit per second while the bar is shown, and topped up by taps once it has run below zero.
class PlayerStatus : public fw::Behaviour<PlayerStatus, "PlayerStatus"> {
public:
    static constexpr float kDrainPerStep = 0.01f;
    static constexpr float kBarScale = 10.0f;  // the bar shows stamina as a fraction of 10

    float maxStamina = 10.0f;
    float stamina = 10.0f;
    float currentStamina = 0.0f;
    bool allowStamina = true;
    fw::Ref<fw::Image> staminaBar;

    void Update() override;

    void staminaDecrement();
    void StopStamina();
    void RunStamina();

    static void describe(fw::Registry<PlayerStatus>& r);
};
