/*
 * Maps each level sound to its authored clip and a fixed volume, then hands both to one shared
 * helper.
 */
#include "levelflow/level_sounds.h"

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace {

constexpr float kClickVolume = 0.8f;
constexpr float kPopUpSoundVolume = 0.7f;
constexpr float kOhNoVolume = 0.4f;

}  // namespace

void LevelSounds::click() const {
    play(clips_.click, kClickVolume);
}

void LevelSounds::success() const {
    play(clips_.success, kPopUpSoundVolume);
}

void LevelSounds::failure() const {
    play(clips_.failure, kPopUpSoundVolume);
}

void LevelSounds::ohNo() const {
    play(clips_.ohNo, kOhNoVolume);
}

// The source is looked up at each call; when the owner has none, the sound is skipped without a
// report.
void LevelSounds::play(const fw::AudioClip* clip, float volume) const {
    if (fw::AudioSource* source = owner_.getComponent<fw::AudioSource>()) source->PlayOneShot(clip, volume);
}
