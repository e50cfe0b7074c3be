#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// A particle effect (splashes, finish sparks). It emits while its object is active and it is playing;
// effects are shown and hidden by switching their objects.
class ParticleSystem : public Behaviour<ParticleSystem, "ParticleSystem"> {
public:
    bool playOnAwake = true;
    bool loop = true;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_ && isActiveAndEnabled(); }

    void Awake() override { playing_ = playOnAwake; }
    static void describe(Registry<ParticleSystem>& r) {
        r.purpose("A particle effect (splashes, finish sparks).");
        r.field("playOnAwake", &ParticleSystem::playOnAwake);
        r.field("loop", &ParticleSystem::loop);
        r.operation("Play", &ParticleSystem::Play);
        r.operation("Stop", &ParticleSystem::Stop);
    }

private:
    bool playing_ = false;
};

}  // namespace fw
