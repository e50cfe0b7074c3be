/*
 * Sets the volumes before it switches the music; a component whose clip is null fades out what is
 * playing.
 */
#include "platform/audio/scene_music.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_volumes.h"
#include "platform/world/world.h"

namespace fw {

void SceneMusic::describe(Registry<SceneMusic>& r) {
    r.field("clip", &SceneMusic::clip);
}

void SceneMusic::Start() {
    SoundVolumes::restore(world().audio(), world().settings());
    world().audio().playMusic(clip);
}

}  // namespace fw
