#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// The background loop of a scene: when the scene starts, the player's stored volumes are set and
// this clip cross-fades in over whatever music the scene before played. A scene without one keeps
// the music playing.
class SceneMusic : public Behaviour<SceneMusic, "SceneMusic"> {
public:
    const AudioClip* clip = nullptr;

    void Start() override;
    static void describe(Registry<SceneMusic>& r);
};

}  // namespace fw
