/*
 * Maps voice numbers to mixer channels: play() notes which voice took a channel, and the later
 * calls look the voice up and do nothing if it no longer has one. Loaded chunks are cached by clip
 * name.
 */
#include "platform/audio/mixer_output.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace fw {

MixerOutput::MixerOutput(SdlMixer& mixer, std::filesystem::path contentRoot,
                         std::function<void(const std::string&)> problems)
    : mixer_(mixer), contentRoot_(std::move(contentRoot)), problems_(std::move(problems)) {}

void MixerOutput::play(int voice, const AudioClip& clip, float volume, bool loop, float pitch) {
    Mix_Chunk* chunk = chunkOf(clip);
    if (!chunk) return;
    // SDL_mixer counts repeats after the first play, so 0 plays once and -1 loops for ever.
    const int channel = mixer_.play(chunk, loop ? -1 : 0, pitch);
    if (channel < 0 || channel >= static_cast<int>(channelVoices_.size())) return;  // every channel busy
    // Overwrites the voice that had the channel before, whose later calls then find nothing.
    channelVoices_[static_cast<std::size_t>(channel)] = voice;
    // A mixer channel keeps the volume of its previous sound, so each play sets it anew.
    mixer_.volume(channel, mixerVolume(volume));
}

void MixerOutput::setVolume(int voice, float volume) {
    if (const int channel = channelOf(voice); channel >= 0) mixer_.volume(channel, mixerVolume(volume));
}

void MixerOutput::setPitch(int voice, float pitch) {
    if (const int channel = channelOf(voice); channel >= 0) mixer_.pitch(channel, pitch);
}

void MixerOutput::stop(int voice) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    mixer_.halt(channel);
    // 0 is free to mean no voice because the audio system numbers from 1.
    channelVoices_[static_cast<std::size_t>(channel)] = 0;
}

void MixerOutput::setPaused(bool paused) {
    mixer_.setPaused(paused);
}

Mix_Chunk* MixerOutput::chunkOf(const AudioClip& clip) {
    if (const auto found = chunks_.find(clip.name); found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = clip.file.empty() ? nullptr : mixer_.load(contentRoot_ / clip.file);
    if (!chunk && problems_)
        problems_("the sound \"" + clip.name + "\" cannot be played from \"" + clip.file + "\"");
    // A failed load is stored as null too, so it is neither retried nor reported again.
    chunks_.emplace(clip.name, chunk);
    return chunk;
}

int MixerOutput::channelOf(int voice) const {
    const auto found = std::find(channelVoices_.begin(), channelVoices_.end(), voice);
    return found == channelVoices_.end() ? -1 : static_cast<int>(found - channelVoices_.begin());
}

int MixerOutput::mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SdlMixer::kMaxVolume));
}

}  // namespace fw
