#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// Plays its clip once each time a collider whose object carries one of `tags` (any object when there
// are none) enters the trigger volume on its object: a place that sounds as it is entered.
class SoundTrigger : public Behaviour<SoundTrigger, "SoundTrigger"> {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    std::vector<std::string> tags;

    void OnTriggerEnter(Collider& other) override;
    static void describe(Registry<SoundTrigger>& r);
};

}  // namespace fw
