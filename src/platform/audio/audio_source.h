#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// Plays sound clips from its object: one clip of its own (optionally looping) and any number of
// one-shots laid over it.
class AudioSource : public Behaviour<AudioSource, "AudioSource"> {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;  // playback rate of its own clip: above 1 higher, below 1 lower
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;

    void Awake() override;
    static void describe(Registry<AudioSource>& r);

private:
    bool playing_ = false;
    float startedAt_ = 0.0f;
};

}  // namespace fw
