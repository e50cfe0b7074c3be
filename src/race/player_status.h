#pragma once

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

// The player beast's stamina: drained by fast swimming (PlayerWayPointManager), refilled by time at
// one unit per second while the bar is shown, and topped up by taps once it has run below zero.
class PlayerStatus : public fw::Component {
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

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<PlayerStatus>(); }
    static void describe(fw::Registry<PlayerStatus>& r);
};
