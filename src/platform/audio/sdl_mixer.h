#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/channel_resampler.h"

struct Mix_Chunk;

namespace fw {

// The sound device through SDL_mixer: the few calls the sound output makes, each one virtual so a
// test can watch them while the real mixer runs underneath (on SDL's dummy audio driver, silently).
class SdlMixer {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMaxVolume = 128;

    SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;
    virtual ~SdlMixer();

    // Opens the audio device; returns what went wrong when there is none.
    std::string open();

    // A sound file read into memory, owned by the mixer until it closes; null when unreadable.
    virtual Mix_Chunk* load(const std::filesystem::path& file);
    // Plays a chunk on a free channel, repeating it `loops` more times (-1: for ever), at a rate (see
    // pitch) from its first frame; returns the channel, or -1 when none is free.
    virtual int play(Mix_Chunk* chunk, int loops, float rate);
    virtual void volume(int channel, int volume);  // 0 to kMaxVolume
    virtual void halt(int channel);
    // Plays what a channel plays at a rate (1: as recorded), higher and faster above 1, on from where
    // it got to. Its repeats take as long as the rate makes them: a sound played once at rate 2 ends
    // in half its length.
    virtual void pitch(int channel, float rate);
    // Every channel at once.
    virtual void setPaused(bool paused);

private:
    // What a channel plays and, once it has a rate of its own, the sound read at that rate.
    struct Channel {
        Mix_Chunk* sound = nullptr;
        int loops = 0;
        std::uint32_t startedAt = 0;  // in SDL ticks, moved on by the time spent paused
        ChannelResampler resampler;
        std::atomic<bool> resampling{false};
        // A sound that ends: what SDL_mixer plays in its place, silence as long as the sound lasts at
        // its rate, so the channel ends when the sound does.
        std::vector<std::uint8_t> silence;
        std::unique_ptr<Mix_Chunk> standIn;
    };
    static void resample(int channel, void* stream, int bytes, void* channelState);
    static void detach(int channel, void* channelState);
    static int freeChannel();
    bool startResampling(int channel, float rate, double from);
    bool playStandIn(int channel);
    double framesPlayed(const Channel& channel) const;
    void close();

    std::array<Channel, kChannels> channels_;

    bool open_ = false;
    bool paused_ = false;
    std::uint32_t pausedAt_ = 0;
    int frequency_ = 0;
    int outputChannels_ = 2;
    std::vector<Mix_Chunk*> chunks_;
};

}  // namespace fw
