#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/app/trace.h"
#include "platform/audio/audio_clip.h"
#include "platform/time/time.h"

namespace fw {

void AudioSystem::record(const AudioClip& clip, const std::string& source, float volume, bool oneShot,
                         bool loop) {
    played_.push_back({clip.name, source, volume, oneShot, loop, time_.time(), time_.frameCount()});
    trace_.emit("sound",
                {{"clip", clip.name}, {"source", source}, {"volume", volume}, {"one_shot", oneShot}});
}

std::size_t AudioSystem::count(const std::string& clip) const {
    return static_cast<std::size_t>(
        std::count_if(played_.begin(), played_.end(), [&](const Played& p) { return p.clip == clip; }));
}

}  // namespace fw
