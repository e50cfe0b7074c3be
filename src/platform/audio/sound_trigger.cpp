/*
 * Answers a collider entering the trigger by filtering its object on tags, then handing the clip
 * and its volume to the world's audio system as an effect.
 */
#include "platform/audio/sound_trigger.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/physics/collider.h"
#include "platform/world/world.h"

namespace fw {

void SoundTrigger::describe(Registry<SoundTrigger>& r) {
    r.field("clip", &SoundTrigger::clip);
    r.field("volume", &SoundTrigger::volume);
    r.field("tags", &SoundTrigger::tags);
}

void SoundTrigger::OnTriggerEnter(Collider& other) {
    if (!clip) return;
    const GameObject& entering = other.gameObject();
    // One matching tag is enough; the object need not carry them all.
    if (!tags.empty() && std::none_of(tags.begin(), tags.end(),
                                      [&](const std::string& tag) { return entering.CompareTag(tag); }))
        return;
    world().audio().playEffect(*clip, volume);
}

}  // namespace fw
