#include "frontend/volume_controls.h"

#include <fmt/format.h>

#include "platform/audio/audio_system.h"
#include "platform/world/world.h"

using Control = fw::SoundVolumes::Control;

void VolumeControls::describe(fw::Registry<VolumeControls>& r) {
    r.purpose(
        "The music and effects volume buttons: each press moves a volume one step, stores it and shows "
        "it.");
    r.field("musicLabel", &VolumeControls::musicLabel);
    r.field("effectsLabel", &VolumeControls::effectsLabel);
    r.operation("MusicUp", &VolumeControls::MusicUp);
    r.operation("MusicDown", &VolumeControls::MusicDown);
    r.operation("EffectsUp", &VolumeControls::EffectsUp);
    r.operation("EffectsDown", &VolumeControls::EffectsDown);
}

void VolumeControls::showStored() const {
    for (const Control control : {Control::Music, Control::Effects})
        show(control, fw::SoundVolumes::percent(world().settings(), control));
}

void VolumeControls::change(Control control, int by) {
    const int percent = fw::SoundVolumes::change(world().audio(), world().settings(), control, by);
    show(control, percent);
    world().audio().playCue("click");
}

void VolumeControls::show(Control control, int percent) const {
    fw::Text* label = (control == Control::Music ? musicLabel : effectsLabel).get();
    if (label)
        label->setText(fmt::format("{} {}%", control == Control::Music ? "Music" : "Effects", percent));
}
