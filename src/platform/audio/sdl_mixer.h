#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace fw {

// The sound device through SDL_mixer: the few calls the sound output makes, each one virtual so a
// test can watch them while the real mixer runs underneath (on SDL's dummy audio driver, silently).
class SdlMixer {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMaxVolume = 128;

    SdlMixer() = default;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;
    virtual ~SdlMixer();

    // Opens the audio device; returns what went wrong when there is none.
    std::string open();
    bool isOpen() const { return open_; }

    // A sound file read into memory, owned by the mixer until it closes; null when unreadable.
    virtual Mix_Chunk* load(const std::filesystem::path& file);
    // Plays a chunk on a free channel, repeating it `loops` more times (-1: for ever); returns the
    // channel, or -1 when none is free.
    virtual int play(Mix_Chunk* chunk, int loops);
    virtual void volume(int channel, int volume);  // 0 to kMaxVolume
    virtual void halt(int channel);
    // Plays what a channel plays at a rate (1: as recorded), higher and faster above 1, until the
    // channel stops.
    virtual void pitch(int channel, float rate);
    // Every channel at once.
    virtual void setPaused(bool paused);

private:
    // A channel's sound read at another rate, filled in on the audio thread.
    struct Resampler {
        const Mix_Chunk* chunk = nullptr;
        double position = 0.0;  // in sample frames of the chunk
        std::atomic<float> rate{1.0f};
        std::atomic<bool> attached{false};
        int channels = 2;
    };
    static void resample(int channel, void* stream, int bytes, void* resampler);
    static void detach(int channel, void* resampler);
    void close();

    std::array<Resampler, kChannels> resamplers_;

    bool open_ = false;
    std::vector<Mix_Chunk*> chunks_;
};

}  // namespace fw
