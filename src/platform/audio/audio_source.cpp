/*
 * Starts and stops sounds through the world's audio system, and tells from the game clock, not
 * from the output, whether the source's own clip still runs. Play() notes the start time that
 * isPlaying() measures from, so the answer is the same when no output is attached.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/channel_resampler.h"

#include "platform/audio/audio_system.h"
#include "platform/world/world.h"

namespace fw {

void AudioSource::describe(Registry<AudioSource>& r) {
    r.purpose(
        "Plays sound clips from its object: one clip of its own (optionally looping) and any number of "
        "one-shots laid over it.");
    r.field("clip", &AudioSource::clip);
    r.field("volume", &AudioSource::volume);
    r.field("pitch", &AudioSource::pitch);
    r.field("loop", &AudioSource::loop);
    r.field("playOnAwake", &AudioSource::playOnAwake);
    r.operation("Play", &AudioSource::Play);
    r.operation("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    startedAt_ = world().time().time();
    world().audio().playClip(*this, *clip);
}

void AudioSource::Stop() {
    playing_ = false;
    world().audio().stop(*this);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    // The source's volume scales a one-shot, but its pitch does not reach it.
    world().audio().playOneShot(*this, *oneShot, volume * volumeScale);
}

// A clip played once lasts its length over the pitch it plays at.
bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    // The floor gives a clip an end even at pitch 0: 2 seconds of sound then last 32.
    const float rate = std::max(pitch, ChannelResampler::kSlowestRate);
    return loop || (world().time().time() - startedAt_) * rate < clip->length;
}

}  // namespace fw
