#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"

// The finish trigger across the course: the player wins only by crossing before every computer beast.
class FinishLine : public fw::Behaviour<FinishLine, "FinishLine"> {
public:
    static constexpr const char* kLossReason = "A rival crossed the line first.";

    bool first = false;    // the player crossed and won
    bool AIFirst = false;  // a computer beast crossed
    fw::Ref<fw::GameObject> FinishParticles;
    fw::Ref<fw::GameObject> FinishCamParicles;
    const fw::AudioClip* finishSound = nullptr;

    void OnTriggerEnter(fw::Collider& other) override;

    static void describe(fw::Registry<FinishLine>& r);

private:
    void celebrate() const;
};
