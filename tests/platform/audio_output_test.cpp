#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

    void play(int voice, const AudioClip& clip, float volume, bool loop, float pitch) override {
        calls.push_back("play " + std::to_string(voice) + " " + clip.name + " " + volumeText(volume) +
                        (loop ? " loop" : "") + (pitch != 1.0f ? " pitch " + volumeText(pitch) : ""));
    }
    void setVolume(int voice, float volume) override {
        calls.push_back("volume " + std::to_string(voice) + " " + volumeText(volume));
    }
    void setPitch(int voice, float pitch) override {
        calls.push_back("pitch " + std::to_string(voice) + " " + volumeText(pitch));
    }
    void stop(int voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void setPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }

private:
    static std::string volumeText(float volume) { return std::to_string(std::lround(volume * 100)); }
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

// A clip of its own played once starts at its pitch and is heard for its length over it.
TEST(AudioOutput, ASourcePlayingItsClipOnceIsPlayingForTheClipsLengthOverItsPitch) {
    const struct {
        float pitch;
        float seconds;
        bool playing;
    } cases[] = {{1.0f, 0.9f, true},   {1.0f, 1.1f, false}, {2.0f, 0.45f, true},
                 {2.0f, 0.55f, false}, {0.5f, 1.9f, true},  {0.5f, 2.1f, false}};
    for (const auto& c : cases) {
        SoundWorld sound;
        AudioSource& horn = sound.source("Horn");
        horn.clip = &sound.engine;  // a second long
        horn.pitch = c.pitch;
        horn.Play();
        const std::string startedAt =
            c.pitch == 1.0f ? "100" : "pitch " + std::to_string(std::lround(c.pitch * 100));
        EXPECT_TRUE(sound.output.calls.front().ends_with(startedAt)) << sound.output.calls.front();
        sound.world.run(c.seconds);
        EXPECT_EQ(horn.isPlaying(), c.playing) << "pitch " << c.pitch << " after " << c.seconds << " s";
    }
}

namespace {

// The real mixer on SDL's dummy driver, with each call the output makes written down.
class WatchedMixer : public SdlMixer {
public:
    std::vector<std::string> calls;

    int play(Mix_Chunk* chunk, int loops, float rate) override {
        const int channel = SdlMixer::play(chunk, loops, rate);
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

    output.play(1, swim, 0.8f, true, 1.0f);
    output.play(2, click, 0.5f, false, 1.0f);
    output.setVolume(1, 0.25f);
    output.stop(1);
    output.stop(1);          // its channel is free now: nothing to halt
    output.setVolume(7, 1);  // a voice never played
    output.play(3, missing, 1, false, 1.0f);
    output.play(4, missing, 1, false, 1.0f);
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
    output.play(1, click, 1, false, 1.0f);
    mixer.halt(0);  // the click ended; the channel is free again
    output.play(2, click, 1, false, 1.0f);
    mixer.calls.clear();
    output.stop(1);
    output.setVolume(1, 0.5f);
    EXPECT_TRUE(mixer.calls.empty());
    output.stop(2);
    EXPECT_EQ(mixer.calls, std::vector<std::string>{"halt 0"});
}

namespace {

// A world whose cues find the two clips above by name, its output written down.
struct CueWorld : SoundWorld {
    CueWorld() {
        world.audio().setClipFinder([this](std::string_view name) -> const AudioClip* {
            if (name == "click") return &click;
            if (name == "engine") return &engine;
            return nullptr;
        });
    }
};

}  // namespace

TEST(AudioOutput, CuesAndSourcesPlayUnderTheEffectsVolumeAndAMissingCueIsSilent) {
    CueWorld sound;
    AudioSource& motor = sound.source("Motor");
    motor.clip = &sound.engine;
    motor.loop = true;
    motor.Play();
    sound.world.audio().setEffectsVolume(0.5f);
    sound.world.audio().playCue("click");
    sound.world.audio().playCue("no such sound");
    motor.pitch = 1.5f;
    sound.world.step(0.02f);
    sound.world.audio().setEffectsVolume(2.0f);  // kept within 0 to 1
    EXPECT_EQ(sound.output.calls,
              (std::vector<std::string>{"play 1 engine 100 loop", "volume 1 50", "play 2 click 50",
                                        "pitch 1 150", "volume 1 100"}));
    EXPECT_EQ(sound.world.audio().count("click"), 1u);
    EXPECT_EQ(sound.world.audio().played().size(), 2u) << "the missing cue records nothing";
}

// The music cross-fades in real time, so a change made on a pause screen fades like any other.
TEST(AudioOutput, MusicCrossFadesIntoTheNextLoopInRealTimeAndTheSameLoopPlaysOn) {
    CueWorld sound;
    AudioSystem& audio = sound.world.audio();
    audio.setMusicVolume(0.5f);
    audio.playMusic(&sound.engine);
    sound.world.run(AudioSystem::kCrossFadeSeconds + 0.1f);
    EXPECT_EQ(sound.output.calls.back(), "volume 1 50") << "faded in to the music volume";
    sound.world.time().setTimeScale(0.0f);
    audio.playMusic(&sound.engine);
    audio.playMusic(&sound.click);
    sound.output.calls.clear();
    sound.world.run(AudioSystem::kCrossFadeSeconds / 2);
    const std::vector<std::string> halfway(sound.output.calls.end() - 2, sound.output.calls.end());
    EXPECT_EQ(halfway, (std::vector<std::string>{"volume 2 25", "volume 1 25"}));
    sound.world.run(AudioSystem::kCrossFadeSeconds / 2 + 0.1f);
    EXPECT_NE(std::find(sound.output.calls.begin(), sound.output.calls.end(), "stop 1"),
              sound.output.calls.end());
    EXPECT_EQ(sound.output.calls.back(), "volume 2 50");
    sound.output.calls.clear();
    sound.world.step(0.02f);
    EXPECT_TRUE(sound.output.calls.empty()) << "steady music sends nothing";
    EXPECT_EQ(audio.count("engine"), 1u) << "asking for the loop that plays does not start it again";
}

namespace {

// A clip of a pure tone written as a 16-bit mono WAV file below a content folder.
AudioClip writeTone(const std::filesystem::path& content, double hz, double seconds) {
    constexpr int kRate = 22050;
    std::filesystem::create_directories(content / "sounds");
    std::ofstream out(content / "sounds" / "tone.wav", std::ios::binary);
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    out << "RIFF";
    put(36 + frames * 2, 4);
    out << "WAVEfmt ";
    for (const auto& [value, bytes] : {std::pair{16u, 4},
                                       {1u, 2},
                                       {1u, 2},
                                       {std::uint32_t(kRate), 4},
                                       {std::uint32_t(kRate * 2), 4},
                                       {2u, 2},
                                       {16u, 2}})
        put(value, bytes);
    out << "data";
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        put(static_cast<std::uint16_t>(
                static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * hz * i / kRate))),
            2);
    return {"tone", static_cast<float>(seconds), "sounds/tone.wav"};
}

// How a tone comes by its pitch: played at it from its first frame, or changed to it once it plays.
enum class Pitched { FromTheStart, WhilePlaying };

// What SDL's disk audio driver wrote while a tone played at a pitch and volume: the left channel of
// 16-bit stereo samples. A loop is heard for a while; a one-shot until its channel is free again.
std::vector<std::int16_t> heardOnDisk(double pitch, float volume, bool loop = true, double seconds = 1.0,
                                      Pitched pitched = Pitched::WhilePlaying) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("finwhirl_disk_audio_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const AudioClip tone = writeTone(folder, 441.0, seconds);
    const std::filesystem::path heard = folder / "heard.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
    {
        SdlMixer mixer;
        if (!mixer.open().empty()) return {};
        MixerOutput output(mixer, folder, nullptr);
        const bool fromTheStart = pitched == Pitched::FromTheStart;
        output.play(1, tone, volume, loop, fromTheStart ? static_cast<float>(pitch) : 1.0f);
        if (!fromTheStart) output.setPitch(1, static_cast<float>(pitch));
        if (loop) {
            SDL_Delay(700);
        } else {
            for (int waited = 0; Mix_Playing(-1) > 0 && waited < 5000; waited += 10) SDL_Delay(10);
            EXPECT_EQ(Mix_Playing(-1), 0) << "the one-shot ends and frees its channel";
            SDL_Delay(100);
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(heard, std::ios::binary);
    std::vector<std::int16_t> left;
    for (std::int16_t frame[2]; in.read(reinterpret_cast<char*>(frame), sizeof frame);)
        left.push_back(frame[0]);
    return left;
}

using Samples = std::vector<std::int16_t>;

// From the first sample that is not silent to just after the last.
std::pair<Samples::const_iterator, Samples::const_iterator> soundingPart(const Samples& left) {
    const auto first = std::find_if(left.begin(), left.end(), [](std::int16_t s) { return s != 0; });
    const auto last = std::find_if(left.rbegin(), left.rend(), [](std::int16_t s) { return s != 0; }).base();
    return {first, std::max(first, last)};
}

// How long the sound is heard, in seconds of 44.1 kHz sound.
double heardSeconds(const Samples& left) {
    const auto [first, last] = soundingPart(left);
    return static_cast<double>(last - first) / 44100.0;
}

// Rises through zero per second of 44.1 kHz sound, counted where the sound plays.
double risesPerSecond(const Samples& left) {
    const auto [first, last] = soundingPart(left);
    int rises = 0;
    for (auto s = first; s != last && s + 1 != last; ++s) rises += (*s < 0 && *(s + 1) >= 0) ? 1 : 0;
    return last > first ? rises * 44100.0 / static_cast<double>(last - first) : 0.0;
}

}  // namespace

TEST(MixerOutput, OnTheDiskDriverATonePlaysHigherAtAHigherPitchAndAMutedOneIsSilent) {
    const auto asRecorded = heardOnDisk(1.0, 1.0f);
    if (asRecorded.empty()) GTEST_SKIP() << "SDL has no disk audio driver here";
    EXPECT_NEAR(risesPerSecond(asRecorded), 441.0, 15.0);
    EXPECT_NEAR(risesPerSecond(heardOnDisk(2.0, 1.0f)), 882.0, 30.0);
    EXPECT_NEAR(risesPerSecond(heardOnDisk(2.0, 1.0f, true, 1.0, Pitched::FromTheStart)), 882.0, 30.0);
    EXPECT_NEAR(risesPerSecond(heardOnDisk(0.75, 1.0f)), 331.0, 15.0);
    const auto muted = heardOnDisk(1.0, 0.0f);
    ASSERT_FALSE(muted.empty());
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](std::int16_t s) { return s == 0; }));
}

// A one-shot is heard once, for as long as its rate makes it: a quarter-second tone lasts an eighth at
// twice the rate and half a second at half of it, the channel free once it is over.
TEST(MixerOutput, OnTheDiskDriverAOneShotAtAPitchPlaysOnceForItsLengthOverThePitch) {
    for (const double pitch : {2.0, 0.5}) {
        const auto heard = heardOnDisk(pitch, 1.0f, false, 0.25, Pitched::FromTheStart);
        if (heard.empty()) GTEST_SKIP() << "SDL has no disk audio driver here";
        EXPECT_NEAR(heardSeconds(heard), 0.25 / pitch, 0.002) << "pitch " << pitch;
        EXPECT_NEAR(risesPerSecond(heard), 441.0 * pitch, 441.0 * pitch * 0.1) << "pitch " << pitch;
    }
}
