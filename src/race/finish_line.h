#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

// The finish trigger across the course: the player wins only by crossing before every computer beast.
class FinishLine : public fw::Component {
public:
    bool first = false;    // the player crossed and won
    bool AIFirst = false;  // a computer beast crossed
    fw::Ref<fw::GameObject> FinishParticles;
    fw::Ref<fw::GameObject> FinishCamParicles;
    const fw::AudioClip* finishSound = nullptr;

    void OnTriggerEnter(fw::Collider& other) override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<FinishLine>(); }
    static void describe(fw::Registry<FinishLine>& r);

private:
    void celebrate() const;
};
