/*
 * Keeps the labels and buttons in step with the stored volumes. showStored reads both percentages,
 * while change lets SoundVolumes apply and store a step and shows the percentage it returns. Both
 * end in show, which works out the label and both button states from that one number.
 */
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
    r.field("musicDown", &VolumeControls::musicDown);
    r.field("musicUp", &VolumeControls::musicUp);
    r.field("effectsDown", &VolumeControls::effectsDown);
    r.field("effectsUp", &VolumeControls::effectsUp);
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
    // Must stay after the change above, or the click would sound at the old effects volume.
    world().audio().playCue("click");
}

// Any control other than Music is treated as Effects. Labels and buttons that are not set are
// skipped, so a menu may leave some out.
void VolumeControls::show(Control control, int percent) const {
    const bool music = control == Control::Music;
    if (fw::Text* label = (music ? musicLabel : effectsLabel).get())
        label->setText(fmt::format("{} {}%", music ? "Music" : "Effects", percent));
    // Both buttons are set on every call, so one dimmed at its limit wakes up again as soon as the
    // volume moves away: Down is off at 0 and on again at 20.
    if (fw::Button* down = (music ? musicDown : effectsDown).get()) down->interactable = percent > 0;
    if (fw::Button* up = (music ? musicUp : effectsUp).get()) up->interactable = percent < fw::SoundVolumes::kFull;
}
