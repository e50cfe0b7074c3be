/*
 * Drives the volume buttons through three launches in turn on one settings file, to show that
 * volumes outlive a launch and stay between 0 and 100%. Each launch builds a fresh world, so the
 * file is the only thing that carries a volume from one to the next. A press changes the read-out,
 * the buttons that can still be pressed, the audio system's volume and the stored value together,
 * and the checks compare these with one another.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/volume_controls.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/scene_music.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace {

namespace fs = std::filesystem;

// One launch of the game on a settings file: the volume buttons with their read-outs, and a scene
// whose music starts.
struct Launch {
    explicit Launch(const fs::path& file) : world(fw::SettingsStore::open(file)) {
        fw::GameObject& menu = world.createObject("Menu");
        controls = &menu.addComponent<VolumeControls>();
        controls->musicLabel = &world.createObject("Music", &menu).addComponent<fw::Text>();
        controls->effectsLabel = &world.createObject("Effects", &menu).addComponent<fw::Text>();
        // The same order as in steps(), whose string is read by position.
        for (fw::Ref<fw::Button>* step : {&controls->musicDown, &controls->musicUp, &controls->effectsDown,
                                          &controls->effectsUp})
            *step = world.createObject("Step", &menu).addComponent<fw::Button>();
        world.createObject("Music").addComponent<fw::SceneMusic>().clip = &tune;
        // One frame lets the components start, so the read-outs and the music can be checked as
        // soon as the constructor returns.
        world.step(0.02f);
    }
    std::string labels() const {
        return controls->musicLabel->text() + ", " + controls->effectsLabel->text();
    }
    // Which steps take a press: music down and up, effects down and up.
    std::string steps() const {
        std::string taken;
        for (const fw::Button* step : {controls->musicDown.get(), controls->musicUp.get(), controls->effectsDown.get(),
                                       controls->effectsUp.get()})
            taken += step->interactable ? '+' : '.';
        return taken;
    }

    // Declared before the world so that it is destroyed after it: the scene music points at this
    // clip.
    fw::AudioClip tune{"tune", 4.0f, ""};
    fw::World world;
    VolumeControls* controls = nullptr;
};

}  // namespace

TEST(VolumeControls, AMutedGameStaysMutedAtTheNextStartAndStepsStayWithinNothingAndFull) {
    // The process id keeps test runs going on side by side out of each other's settings.
    const fs::path folder = fs::temp_directory_path() / ("finwhirl-volumes-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / fw::SettingsStore::kFileName;
    {
        Launch first(file);
        EXPECT_EQ(first.labels(), "Music 100%, Effects 100%");
        EXPECT_EQ(first.steps(), "+.+.") << "nothing above full";
        EXPECT_FLOAT_EQ(first.world.audio().musicVolume(), 1.0f);
        int saves = 0;
        // Set after the launch has started, so that only writes caused by the presses below are
        // counted.
        first.world.settings().setWriteObserver([&](std::string_view, std::optional<int>) { ++saves; });
        // A step is 20%: 100, 80, 60, 40, 20, 0, and the sixth press finds nothing left to take.
        for (int press = 0; press < 6; ++press) first.controls->MusicDown();
        first.controls->EffectsUp();
        first.controls->EffectsDown();
        EXPECT_EQ(first.labels(), "Music 0%, Effects 80%");
        EXPECT_EQ(saves, 6) << "five steps down and one back from full; the steps past an end store nothing";
        EXPECT_EQ(first.steps(), ".+++") << "nothing below nothing";
        EXPECT_FLOAT_EQ(first.world.audio().musicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(first.world.audio().effectsVolume(), 0.8f);
    }
    {
        Launch second(file);
        EXPECT_EQ(second.labels(), "Music 0%, Effects 80%");
        EXPECT_FLOAT_EQ(second.world.audio().musicVolume(), 0.0f)
            << "the stored volumes apply as the music starts";
        EXPECT_FLOAT_EQ(second.world.audio().effectsVolume(), 0.8f);
        // A volume of 0 silences the music but does not keep it from being started.
        EXPECT_EQ(second.world.audio().music(), &second.tune);
        second.world.settings().setInt(fw::SoundVolumes::kMusicKey, 250);  // written by another tool
        second.world.settings().setInt(fw::SoundVolumes::kEffectsKey, -5);
    }
    // Out-of-range values are brought to the nearest end as they are read: 250 gives 100% and -5
    // gives 0%.
    Launch third(file);
    EXPECT_EQ(third.labels(), "Music 100%, Effects 0%");
    EXPECT_FLOAT_EQ(third.world.audio().effectsVolume(), 0.0f);
    fs::remove_all(folder);
}
