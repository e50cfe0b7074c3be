#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/time/burst_ring.h"

using namespace fw;

namespace {

// What a ring of marked bursts shows at a time: each live one's mark and life.
std::vector<std::pair<char, float>> liveAt(const BurstRing<3, char>& ring, float time, float seconds) {
    std::vector<std::pair<char, float>> live;
    ring.forEachLive(time, seconds, [&](char mark, float life) { live.emplace_back(mark, life); });
    return live;
}

}  // namespace

// Bursts live for their length from when they began; a fourth in a ring of three takes the oldest's
// place with its own payload, and the others keep theirs.
TEST(BurstRing, BurstsLiveTheirLengthAndANewOneTakesTheOldestsPlace) {
    BurstRing<3, char> ring;
    EXPECT_EQ(ring.liveAt(0.0f, 1.0f), 0) << "none has begun";
    ring.begin(0.0f, 'a');
    ring.begin(0.5f, 'b');
    ring.begin(1.0f, 'c');
    EXPECT_EQ(liveAt(ring, 1.0f, 2.0f),
              (std::vector<std::pair<char, float>>{{'a', 0.5f}, {'b', 0.25f}, {'c', 0.0f}}));
    EXPECT_EQ(liveAt(ring, 1.0f, 1.0f), (std::vector<std::pair<char, float>>{{'b', 0.5f}, {'c', 0.0f}}))
        << "one that has lived its length is gone";
    EXPECT_EQ(ring.liveAt(0.25f, 1.0f), 1) << "one not yet begun is not alive";
    ring.begin(1.5f, 'd');
    EXPECT_EQ(liveAt(ring, 1.5f, 2.0f),
              (std::vector<std::pair<char, float>>{{'d', 0.0f}, {'b', 0.5f}, {'c', 0.25f}}));
    ring.begin(1.5f, 'e');
    EXPECT_EQ(ring.liveAt(1.5f, 2.0f), 3);
    EXPECT_EQ(liveAt(ring, 1.5f, 2.0f).at(1).first, 'e') << "the next oldest gave way next";
}
