#pragma once

#include "platform/audio/audio_clip.h"

namespace fw {
class Component;
}

// The level flow's one-shot sounds, all played on the game manager object's audio source. The clips
// are the game manager's authored fields; this reads them when it plays.
class LevelSounds {
public:
    struct Clips {
        const fw::AudioClip*& click;
        const fw::AudioClip*& success;
        const fw::AudioClip*& failure;
        const fw::AudioClip*& ohNo;
    };

    LevelSounds(fw::Component& owner, Clips clips) : owner_(owner), clips_(clips) {}

    void click() const;
    void success() const;
    void failure() const;
    void ohNo() const;

private:
    void play(const fw::AudioClip* clip, float volume) const;

    fw::Component& owner_;
    Clips clips_;
};
