/*
 * Converts between the whole percents in the settings store and the 0 to 1 volumes the audio
 * system takes. Restoring and changing both read through the same clamp and finish by setting the
 * audio system.
 */
#include "platform/audio/sound_volumes.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/settings/settings_store.h"

namespace fw {

void SoundVolumes::restore(AudioSystem& audio, const SettingsStore& settings) {
    for (const Control control : {Control::Music, Control::Effects})
        apply(audio, control, percent(settings, control));
}

int SoundVolumes::percent(const SettingsStore& settings, Control control) {
    return std::clamp(settings.getInt(keyOf(control), kFull), 0, kFull);
}

int SoundVolumes::change(AudioSystem& audio, SettingsStore& settings, Control control, int by) {
    const int was = percent(settings, control);
    // Clamped before the comparison: 95 moved by 10 becomes 100 and is stored, while 100 moved by
    // 10 stays 100.
    const int changed = std::clamp(was + by, 0, kFull);
    // A step past either end changes nothing, and stores nothing: on a phone each save is a flush.
    if (changed != was) settings.setInt(keyOf(control), changed);
    apply(audio, control, changed);
    return changed;
}

const char* SoundVolumes::keyOf(Control control) {
    return control == Control::Music ? kMusicKey : kEffectsKey;
}

void SoundVolumes::apply(AudioSystem& audio, Control control, int percent) {
    // The cast comes first, since whole-number division would give 0 for 1 to 99 percent.
    const float volume = static_cast<float>(percent) / kFull;
    if (control == Control::Music)
        audio.setMusicVolume(volume);
    else
        audio.setEffectsVolume(volume);
}

}  // namespace fw
