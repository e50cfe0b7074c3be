#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/app/trace.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"

namespace fw {

void AudioSystem::playClip(AudioSource& source, const AudioClip& clip) {
    record(clip, source, source.volume, false, source.loop);
    if (!output_) return;
    stop(source);
    voices_.push_back({Ref<AudioSource>(source), ++lastVoice_, source.volume});
    output_->play(lastVoice_, clip, source.volume, source.loop);
}

void AudioSystem::playOneShot(AudioSource& source, const AudioClip& clip, float volume) {
    record(clip, source, volume, true, false);
    if (output_) output_->play(++lastVoice_, clip, volume, false);
}

void AudioSystem::stop(AudioSource& source) {
    const auto found = std::find_if(voices_.begin(), voices_.end(),
                                    [&](const Voice& voice) { return voice.source.get() == &source; });
    if (found != voices_.end()) stopVoice(static_cast<std::size_t>(found - voices_.begin()));
}

void AudioSystem::update() {
    for (std::size_t i = voices_.size(); i-- > 0;) {
        Voice& voice = voices_[i];
        const AudioSource* source = voice.source.get();
        if (!source || !source->isActiveAndEnabled()) {
            stopVoice(i);
        } else if (source->volume != voice.volume) {
            voice.volume = source->volume;
            if (output_) output_->setVolume(voice.id, voice.volume);
        }
    }
}

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    trace_.emit(paused ? "sound_paused" : "sound_resumed", nlohmann::json::object());
    if (output_) output_->setPaused(paused);
}

void AudioSystem::stopVoice(std::size_t index) {
    if (output_) output_->stop(voices_[index].id);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioSystem::record(const AudioClip& clip, const AudioSource& source, float volume, bool oneShot,
                         bool loop) {
    const std::string path = source.gameObject().path();
    played_.push_back({clip.name, path, volume, oneShot, loop, time_.time(), time_.frameCount()});
    trace_.emit("sound", {{"clip", clip.name}, {"source", path}, {"volume", volume}, {"one_shot", oneShot}});
}

std::size_t AudioSystem::count(const std::string& clip) const {
    return static_cast<std::size_t>(
        std::count_if(played_.begin(), played_.end(), [&](const Played& p) { return p.clip == clip; }));
}

}  // namespace fw
