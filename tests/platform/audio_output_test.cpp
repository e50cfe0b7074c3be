#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_output.h"
#include "platform/audio/sdl_mixer.h"
#include "platform/world/world.h"

using namespace fw;

namespace {

// What a world tells its output, one line a call.
class OutputLog : public AudioOutput {
public:
    std::vector<std::string> calls;

    void play(int voice, const AudioClip& clip, float volume, bool loop) override {
        calls.push_back("play " + std::to_string(voice) + " " + clip.name + " " + volumeText(volume) +
                        (loop ? " loop" : ""));
    }
    void setVolume(int voice, float volume) override {
        calls.push_back("volume " + std::to_string(voice) + " " + volumeText(volume));
    }
    void stop(int voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void setPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }

private:
    static std::string volumeText(float volume) { return std::to_string(static_cast<int>(volume * 100)); }
};

struct SoundWorld {
    SoundWorld() { world.audio().setOutput(&output); }
    AudioSource& source(const std::string& name) {
        return world.createObject(name).addComponent<AudioSource>();
    }
    World world;
    OutputLog output;
    AudioClip engine{"engine", 1.0f, ""};
    AudioClip click{"click", 0.1f, ""};
};

}  // namespace

TEST(AudioOutput, SourcesPlayLoopsAndOneShotsAndPassOnVolumeChangesAndStops) {
    SoundWorld sound;
    AudioSource& radio = sound.source("Radio");
    radio.clip = &sound.engine;
    radio.loop = true;
    radio.volume = 0.5f;
    radio.Play();
    radio.PlayOneShot(&sound.click, 0.5f);
    sound.world.step(0.02f);
    sound.world.step(0.02f);  // nothing changed: nothing to say
    radio.volume = 0.25f;
    sound.world.step(0.02f);
    radio.Play();  // starts over: the old voice stops first
    radio.Stop();
    radio.Stop();  // already stopped
    EXPECT_EQ(sound.output.calls,
              (std::vector<std::string>{"play 1 engine 50 loop", "play 2 click 25", "volume 1 25", "stop 1",
                                        "play 3 engine 25 loop", "stop 3"}));
}

TEST(AudioOutput, DisablingOrDestroyingASourceStopsItsClipAtTheEndOfTheFrame) {
    SoundWorld sound;
    AudioSource& hidden = sound.source("Hidden");
    AudioSource& gone = sound.source("Gone");
    for (AudioSource* source : {&hidden, &gone}) {
        source->clip = &sound.engine;
        source->loop = true;
        source->Play();
    }
    hidden.gameObject().SetActive(false);
    sound.world.destroy(gone.gameObject());
    sound.world.step(0.02f);
    EXPECT_EQ(sound.output.calls, (std::vector<std::string>{"play 1 engine 100 loop",
                                                            "play 2 engine 100 loop", "stop 2", "stop 1"}));
}

namespace {

// The real mixer on SDL's dummy driver, with each call the output makes written down.
class WatchedMixer : public SdlMixer {
public:
    std::vector<std::string> calls;

    int play(Mix_Chunk* chunk, int loops) override {
        const int channel = SdlMixer::play(chunk, loops);
        calls.push_back("play loops " + std::to_string(loops) + " on " + std::to_string(channel));
        return channel;
    }
    void volume(int channel, int volume) override {
        calls.push_back("volume " + std::to_string(channel) + " " + std::to_string(volume));
        SdlMixer::volume(channel, volume);
    }
    void halt(int channel) override {
        calls.push_back("halt " + std::to_string(channel));
        SdlMixer::halt(channel);
    }
};

std::filesystem::path bundledContent() {
    const char* dir = std::getenv("FINWHIRL_CONTENT");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("content");
}

}  // namespace

TEST(MixerOutput, PlaysVoicesOnChannelsWithTheirVolumeLoopsAndHalts) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WatchedMixer mixer;
    ASSERT_EQ(mixer.open(), "");
    std::vector<std::string> problems;
    MixerOutput output(mixer, bundledContent(),
                       [&](const std::string& problem) { problems.push_back(problem); });
    const AudioClip swim{"swim_loop", 1.0f, "sounds/swim_loop.wav"};
    const AudioClip click{"click", 0.1f, "sounds/click.wav"};
    const AudioClip missing{"gone", 0.1f, "sounds/gone.wav"};

    output.play(1, swim, 0.8f, true);
    output.play(2, click, 0.5f, false);
    output.setVolume(1, 0.25f);
    output.stop(1);
    output.stop(1);          // its channel is free now: nothing to halt
    output.setVolume(7, 1);  // a voice never played
    output.play(3, missing, 1, false);
    output.play(4, missing, 1, false);
    EXPECT_EQ(mixer.calls,
              (std::vector<std::string>{"play loops -1 on 0", "volume 0 102", "play loops 0 on 1",
                                        "volume 1 64", "volume 0 32", "halt 0"}));
    EXPECT_EQ(problems,
              std::vector<std::string>{"the sound \"gone\" cannot be played from \"sounds/gone.wav\""});
}

// A channel that a new voice took over belongs to it: stopping the voice that played there before
// leaves the new sound alone.
TEST(MixerOutput, AVoiceWhoseChannelWasTakenOverStopsNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WatchedMixer mixer;
    ASSERT_EQ(mixer.open(), "");
    MixerOutput output(mixer, bundledContent(), nullptr);
    const AudioClip click{"click", 0.1f, "sounds/click.wav"};
    output.play(1, click, 1, false);
    mixer.halt(0);  // the click ended; the channel is free again
    output.play(2, click, 1, false);
    mixer.calls.clear();
    output.stop(1);
    output.setVolume(1, 0.5f);
    EXPECT_TRUE(mixer.calls.empty());
    output.stop(2);
    EXPECT_EQ(mixer.calls, std::vector<std::string>{"halt 0"});
}
