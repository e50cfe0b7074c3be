#pragma once

#include "platform/core/component.h"
#include "platform/reflect/registry.h"

namespace fw {

// A particle effect (splashes, finish sparks). It emits while its object is active and it is playing;
// effects are shown and hidden by switching their objects.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool loop = true;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_ && isActiveAndEnabled(); }

    void Awake() override { playing_ = playOnAwake; }
    const TypeInfo* typeInfo() const override { return &TypeInfo::of<ParticleSystem>(); }
    static void describe(Registry<ParticleSystem>& r) {
        r.field("playOnAwake", &ParticleSystem::playOnAwake);
        r.field("loop", &ParticleSystem::loop);
        r.operation("Play", &ParticleSystem::Play);
        r.operation("Stop", &ParticleSystem::Stop);
    }

private:
    bool playing_ = false;
};

}  // namespace fw
