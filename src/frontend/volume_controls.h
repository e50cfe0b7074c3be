#pragma once

#include "platform/audio/sound_volumes.h"
#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

// The music and effects volume buttons of the main menu and the pause menu: each press moves a volume
// one step, stores it and shows it ("Music 60%"), and clicks at the effects volume, so an effects step
// is heard at its new volume. A step that would pass nothing or full is shown dimmed and takes no press.
class VolumeControls : public fw::Behaviour<VolumeControls, "VolumeControls"> {
public:
    static constexpr int kStep = 20;

    fw::Ref<fw::Text> musicLabel;
    fw::Ref<fw::Text> effectsLabel;
    fw::Ref<fw::Button> musicDown;
    fw::Ref<fw::Button> musicUp;
    fw::Ref<fw::Button> effectsDown;
    fw::Ref<fw::Button> effectsUp;

    void Start() override { showStored(); }
    // Shows the stored volumes again (after the stored settings were reset).
    void showStored() const;
    void MusicUp() { change(fw::SoundVolumes::Control::Music, kStep); }
    void MusicDown() { change(fw::SoundVolumes::Control::Music, -kStep); }
    void EffectsUp() { change(fw::SoundVolumes::Control::Effects, kStep); }
    void EffectsDown() { change(fw::SoundVolumes::Control::Effects, -kStep); }

    static void describe(fw::Registry<VolumeControls>& r);

private:
    void change(fw::SoundVolumes::Control control, int by);
    void show(fw::SoundVolumes::Control control, int percent) const;
};
