/*
 * Plays a known ramp through the resampler and compares single output frames with values worked
 * out by hand. Each case starts a sound, sets a rate and renders into a buffer, so a sample's
 * value tells which source position it was read from. Covered are sounds that end, a loop rendered
 * in several buffers, and stereo.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/audio/channel_resampler.h"

using namespace fw;

namespace {

// A mono ramp of 100 frames: frame i holds 10 i, so what a frame was read from shows in its value.
std::vector<std::int16_t> ramp() {
    std::vector<std::int16_t> samples(100);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(10 * i);
    return samples;
}

struct Reading {
    const char* what;
    float rate;
    int plays;
    double from;
    // Counted in output frames, while from is in source frames: starting at 60 of 100 at rate 2
    // leaves 40 / 2 = 20.
    std::size_t framesLeft;
    std::vector<std::pair<std::size_t, std::int16_t>> heard;  // output frame, its value
};

}  // namespace

// Between two frames the value is blended: at rate 0.5, output 197 reads source 98.5, hence 985.
// Past the last frame there is nothing to blend towards, so output 199 at 99.5 holds 990. A rate
// of 0 is played as 1/16, which makes 100 frames last 1600.
TEST(ChannelResampler, ASoundLastsItsPlaysAtTheRateAndIsSilentAfter) {
    const std::vector<Reading> readings{
        {"once at 2: half as long", 2.0f, 1, 0.0, 50, {{0, 0}, {10, 200}, {49, 980}, {50, 0}, {59, 0}}},
        {"once at a half: twice as long, in between frames",
         0.5f,
         1,
         0.0,
         200,
         {{1, 5}, {20, 100}, {197, 985}, {199, 990}, {200, 0}}},
        {"twice through at 1", 1.0f, 2, 0.0, 200, {{99, 990}, {100, 0}, {150, 500}, {199, 990}, {200, 0}}},
        {"on from where it got to", 2.0f, 1, 60.0, 20, {{0, 600}, {19, 980}, {20, 0}}},
        {"a stopped rate still ends", 0.0f, 1, 0.0, 1600, {{16, 10}, {1599, 990}, {1600, 0}}},
    };
    const std::vector<std::int16_t> samples = ramp();
    for (const Reading& reading : readings) {
        ChannelResampler resampler;
        resampler.start(samples.data(), samples.size(), 1, reading.plays, reading.from);
        resampler.setRate(reading.rate);
        EXPECT_EQ(resampler.framesLeft(), reading.framesLeft) << reading.what;
        // Ten frames more than the sound lasts, filled with -1, so the zeros expected after the
        // end prove that render writes silence there.
        std::vector<std::int16_t> out(reading.framesLeft + 10, -1);
        resampler.render(out.data(), out.size());
        for (const auto& [frame, value] : reading.heard)
            EXPECT_EQ(out[frame], value) << reading.what << ", frame " << frame;
        EXPECT_EQ(resampler.framesLeft(), 0u) << reading.what;
    }
}

// A loop reads on across its seam, the last frame blending into the first, and never runs out, over
// as many buffers as it is read in.
TEST(ChannelResampler, ALoopWrapsSeamlesslyAcrossBuffersAndARateChangeTakesHoldFromThere) {
    const std::vector<std::int16_t> samples = ramp();
    ChannelResampler resampler;
    // A play count of 0 means a loop, and the start position may lie beyond one round: 250 lands
    // on frame 50.
    resampler.start(samples.data(), samples.size(), 1, 0, 250.0);  // half way into its third round
    resampler.setRate(1.5f);
    std::vector<std::int16_t> first(40);
    std::vector<std::int16_t> second(40);
    resampler.render(first.data(), first.size());
    resampler.render(second.data(), second.size());
    EXPECT_EQ(first[0], 500);
    EXPECT_EQ(first[33], 495) << "frame 99.5: half way from the last frame back to the first";
    EXPECT_EQ(first[34], 10) << "then on into the next round";
    EXPECT_EQ(second[0], 100) << "the second buffer goes on where the first stopped";
    // Two buffers of 40 at 1.5 have moved 120 frames on from 250 to 370, so the new rate starts at
    // frame 70 and steps by 2.
    resampler.setRate(2.0f);
    std::vector<std::int16_t> third(3);
    resampler.render(third.data(), third.size());
    EXPECT_EQ(third, (std::vector<std::int16_t>{700, 720, 740}));
    EXPECT_TRUE(resampler.repeatsForEver());
}

TEST(ChannelResampler, StereoFramesKeepTheirSides) {
    const std::vector<std::int16_t> samples{0, -100, 100, -200, 200, -300};
    ChannelResampler resampler;
    resampler.start(samples.data(), 3, 2, 1, 0.0);
    resampler.setRate(0.5f);
    std::vector<std::int16_t> out(12, 1);
    resampler.render(out.data(), 6);
    // Left blends only with left and right with right: output frame 1 is 50, -150. The last frame
    // is held for output frame 5.
    EXPECT_EQ(out,
              (std::vector<std::int16_t>{0, -100, 50, -150, 100, -200, 150, -250, 200, -300, 200, -300}));
}
