#pragma once

namespace fw {

class AudioSystem;
class SettingsStore;

// The player's music and effects volumes, kept in the settings store as whole percents so a game
// muted once stays muted at the next start.
class SoundVolumes {
public:
    static constexpr const char* kMusicKey = "MusicVolume";
    static constexpr const char* kEffectsKey = "EffectsVolume";
    static constexpr int kFull = 100;

    enum class Control { Music, Effects };

    // Sets the audio system to the stored volumes (full when none is stored).
    static void restore(AudioSystem& audio, const SettingsStore& settings);
    // The stored percent of a control, kept within 0 to 100.
    static int percent(const SettingsStore& settings, Control control);
    // Moves a control by a number of percent, within 0 to 100, stores it and sets the audio system.
    static int change(AudioSystem& audio, SettingsStore& settings, Control control, int by);

private:
    static const char* keyOf(Control control);
    static void apply(AudioSystem& audio, Control control, int percent);
};

}  // namespace fw
