/*
 * Records a sound when it is asked for and then, if an output is attached, starts it there under a
 * fresh number from lastVoice_, which all kinds of sound share. A source's own clip is kept in
 * voices_, so that update() can follow the source; one-shots are started and not tracked. Music
 * has two slots, one coming in and one going out, whose levels update() moves.
 */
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
    record(clip, source.gameObject().path(), source.volume, false, source.loop);
    if (!output_) return;
    // Comes before the push so that a source has at most one entry in voices_; stop() ends only
    // the first it finds.
    stop(source);
    voices_.push_back({Ref<AudioSource>(source), ++lastVoice_, source.volume, source.pitch});
    output_->play(lastVoice_, clip, source.volume * effectsVolume_, source.loop, source.pitch);
}

void AudioSystem::playOneShot(AudioSource& source, const AudioClip& clip, float volume) {
    record(clip, source.gameObject().path(), volume, true, false);
    // No entry goes into voices_, so neither stop() nor a later volume change reaches a one-shot.
    if (output_) output_->play(++lastVoice_, clip, volume * effectsVolume_, false, 1.0f);
}

void AudioSystem::playCue(std::string_view name, float volume) {
    // The finder is tested first because calling an empty std::function throws.
    if (const AudioClip* clip = findClip_ ? findClip_(name) : nullptr) playEffect(*clip, volume);
}

void AudioSystem::playEffect(const AudioClip& clip, float volume) {
    record(clip, {}, volume, true, false);
    if (output_) output_->play(++lastVoice_, clip, volume * effectsVolume_, false, 1.0f);
}

void AudioSystem::playMusic(const AudioClip* clip) {
    if (clip == music_.clip) return;
    // There is room for one outgoing loop, so a second change during a cross-fade cuts off the
    // loop that was already leaving.
    if (output_ && fading_.clip) output_->stop(fading_.id);
    // The old loop keeps the level it had reached: replaced at 0.4, it fades from there and is
    // gone after 0.6 seconds.
    fading_ = music_;
    music_ = {clip, 0, 0.0f};
    if (!clip) return;
    record(*clip, {}, 1.0f, false, true);
    music_.id = ++lastVoice_;
    // Starts silent; fadeMusic() raises it from the next update on.
    if (output_) output_->play(music_.id, *clip, 0.0f, true, 1.0f);
}

void AudioSystem::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    sendMusicVolumes();
}

void AudioSystem::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    sendVoiceVolumes();
}

void AudioSystem::stop(AudioSource& source) {
    const auto found = std::find_if(voices_.begin(), voices_.end(),
                                    [&](const Voice& voice) { return voice.source.get() == &source; });
    if (found != voices_.end()) stopVoice(static_cast<std::size_t>(found - voices_.begin()));
}

void AudioSystem::update() {
    // Runs from the back because stopVoice() erases: the entries that move down have already been
    // visited.
    for (std::size_t i = voices_.size(); i-- > 0;) {
        Voice& voice = voices_[i];
        const AudioSource* source = voice.source.get();
        if (!source || !source->isActiveAndEnabled()) {
            stopVoice(i);
            continue;
        }
        if (source->volume != voice.volume) {
            // Kept without the effects control, so that sendVoiceVolumes() can apply a new control
            // value to it later.
            voice.volume = source->volume;
            if (output_) output_->setVolume(voice.id, voice.volume * effectsVolume_);
        }
        if (source->pitch != voice.pitch) {
            voice.pitch = source->pitch;
            if (output_) output_->setPitch(voice.id, voice.pitch);
        }
    }
    fadeMusic(time_.unscaledDeltaTime());
}

void AudioSystem::fadeMusic(float seconds) {
    // Nothing moves once the current loop is at full level, or there is none, and no old loop is
    // left.
    if ((!music_.clip || music_.level >= 1.0f) && !fading_.clip) return;
    // A frame of 0.3 seconds moves both levels by 0.2.
    const float step = seconds / kCrossFadeSeconds;
    if (music_.clip) music_.level = std::min(1.0f, music_.level + step);
    if (fading_.clip) {
        fading_.level = std::max(0.0f, fading_.level - step);
        if (fading_.level <= 0.0f) {
            if (output_) output_->stop(fading_.id);
            fading_ = {};
        }
    }
    sendMusicVolumes();
}

void AudioSystem::sendMusicVolumes() {
    if (!output_) return;
    // A loop at level 0.5 under a music control of 0.8 is heard at 0.4.
    for (const MusicVoice* loop : {&music_, &fading_})
        if (loop->clip) output_->setVolume(loop->id, loop->level * musicVolume_);
}

void AudioSystem::sendVoiceVolumes() {
    if (!output_) return;
    for (const Voice& voice : voices_) output_->setVolume(voice.id, voice.volume * effectsVolume_);
}

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    trace_.emit(paused ? "sound_paused" : "sound_resumed", nlohmann::json::object());
    if (output_) output_->setPaused(paused);
}

void AudioSystem::stopVoice(std::size_t index) {
    // Entries can remain after the output was set to null, hence the test.
    if (output_) output_->stop(voices_[index].id);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioSystem::record(const AudioClip& clip, const std::string& source, float volume, bool oneShot,
                         bool loop) {
    // Written with or without an output or a trace; the list grows until clear().
    played_.push_back({clip.name, source, volume, oneShot, loop, time_.time(), time_.frameCount()});
    // The fields are only built for a trace that is written.
    if (trace_.enabled())
        trace_.emit("sound",
                    {{"clip", clip.name}, {"source", source}, {"volume", volume}, {"one_shot", oneShot}});
}

std::size_t AudioSystem::count(const std::string& clip) const {
    return static_cast<std::size_t>(
        std::count_if(played_.begin(), played_.end(), [&](const Played& p) { return p.clip == clip; }));
}

}  // namespace fw
