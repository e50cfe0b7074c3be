#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace fw {

// A channel's sound read at a rate of its own: faster and higher above 1, slower and lower below,
// interpolating between neighbouring frames. The sound repeats a given number of times, or for ever,
// and is silent once its last play is over. Everything but the rate is set while the sound is not
// being read; the rate may change while the audio thread reads.
class ChannelResampler {
public:
    static constexpr float kSlowestRate = 1.0f / 16.0f;  // keeps a one-shot's length finite

    // `frames` frames of `channels` interleaved 16-bit samples, played `plays` times in all (0: for
    // ever), read on from `position` (in frames of the sound, counted over every play).
    void start(const std::int16_t* samples, std::size_t frames, int channels, int plays, double position);
    void setRate(float rate);
    float rate() const { return rate_.load(std::memory_order_relaxed); }
    bool repeatsForEver() const { return end_ < 0; }
    int channels() const { return channels_; }

    // Writes the next `frames` frames of the sound into `out`.
    void render(std::int16_t* out, std::size_t frames);
    // The frames of output left before the last play ends, at the current rate.
    std::size_t framesLeft() const;

private:
    double sample(std::size_t frame, int channel) const;

    const std::int16_t* samples_ = nullptr;
    std::size_t frames_ = 0;
    int channels_ = 2;
    double end_ = -1.0;  // the frame after the last play; below 0: never
    double position_ = 0.0;
    std::atomic<float> rate_{1.0f};
};

}  // namespace fw
