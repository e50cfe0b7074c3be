#include "platform/audio/scene_music.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_volumes.h"
#include "platform/world/world.h"

namespace fw {

void SceneMusic::describe(Registry<SceneMusic>& r) {
    r.purpose(
        "The background loop of a scene, cross-faded in over the previous scene's music when the scene "
        "starts.");
    r.field("clip", &SceneMusic::clip);
}

void SceneMusic::Start() {
    SoundVolumes::restore(world().audio(), world().settings());
    world().audio().playMusic(clip);
}

}  // namespace fw
