#pragma once

#include <vector>

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// The ten-second stamina boost gauge with its two-second notice. The gauge only shows the boost
// running out; it changes neither speed nor stamina.
class BoostManager : public fw::Component {
public:
    static constexpr float kDrainPerSecond = 0.1f;  // the gauge empties in 10 s
    static constexpr float kNoticeSeconds = 2.0f;

    std::vector<fw::Ref<fw::Image>> boostCovers;  // 1: the gauge overlay; 0: only hidden at start
    fw::Ref<fw::Text> staminabooster;             // the boost notice
    bool stamina = false;                         // the stamina boost is running
    float staminacounter = 1.0f;
    // A speed boost the HUD declares; nothing runs it.
    float speedMultiplier = 2.0f;
    float tempSpeed = 0.0f;
    bool speed = false;
    float speedcounter = 1.0f;

    void Start() override;
    void Update() override;

    void StartStaminaBoost();
    // Starts the notice sequence: the label is hidden 2 s later.
    void StopBoostNotifier(fw::Ref<fw::Text> label);
    void AddBoostParticle();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<BoostManager>(); }
    static void describe(fw::Registry<BoostManager>& r);

private:
    fw::Image* cover(std::size_t index) const;
    fw::Routine HideNoticeLater(fw::Ref<fw::Text> label);
};
