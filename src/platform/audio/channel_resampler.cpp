/*
 * Reads interleaved 16-bit samples at a variable rate: render() moves position_ on by the rate for
 * each output frame and blends the two source frames around it. With a limited number of plays
 * position_ counts through all of them up to end_; an endless sound wraps it within one play.
 */
#include "platform/audio/channel_resampler.h"

#include <algorithm>
#include <cmath>

namespace fw {

void ChannelResampler::start(const std::int16_t* samples, std::size_t frames, int channels, int plays,
                             double position) {
    samples_ = samples;
    frames_ = frames;
    channels_ = channels;
    // Three plays of 100 frames end at 300; a negative end marks an endless sound.
    end_ = plays > 0 ? static_cast<double>(frames) * plays : -1.0;
    position_ =
        repeatsForEver() ? std::fmod(position, static_cast<double>(frames)) : std::clamp(position, 0.0, end_);
}

void ChannelResampler::setRate(float rate) {
    // The floor also keeps framesLeft() from dividing by zero.
    rate_.store(std::max(rate, kSlowestRate), std::memory_order_relaxed);
}

void ChannelResampler::render(std::int16_t* out, std::size_t frames) {
    // Read once, so a whole block is rendered at one rate.
    const double rate = rate_.load(std::memory_order_relaxed);
    const auto length = static_cast<double>(frames_);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        std::int16_t* written = out + frame * static_cast<std::size_t>(channels_);
        if (frames_ == 0 || (!repeatsForEver() && position_ >= end_)) {
            std::fill(written, written + channels_, std::int16_t{0});
            continue;
        }
        const double within = std::fmod(position_, length);
        const auto first = static_cast<std::size_t>(within);
        // The frame after the last of a play is the first of the next, if there is a next.
        const bool anotherPlay = repeatsForEver() || position_ - within + length < end_;
        // The very last frame has no successor and is blended with itself.
        const std::size_t second = first + 1 < frames_ ? first + 1 : (anotherPlay ? 0 : first);
        const double share = within - static_cast<double>(first);
        for (int c = 0; c < channels_; ++c) {
            const double a = sample(first, c);
            // At position 2.25, samples of 100 in frame 2 and 200 in frame 3 give 125.
            written[c] = static_cast<std::int16_t>(a + (sample(second, c) - a) * share);
        }
        position_ += rate;
        if (repeatsForEver()) position_ = std::fmod(position_, length);
    }
}

std::size_t ChannelResampler::framesLeft() const {
    if (repeatsForEver()) return SIZE_MAX;
    const double left = std::max(0.0, end_ - position_);
    // Rounded up: 5 source frames at rate 2 are read at 0, 2 and 4, which makes 3.
    return static_cast<std::size_t>(std::ceil(left / rate_.load(std::memory_order_relaxed)));
}

double ChannelResampler::sample(std::size_t frame, int channel) const {
    return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
}

}  // namespace fw
