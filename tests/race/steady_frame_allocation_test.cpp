#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "race_level.h"

namespace race_test {
namespace {

// Once the swimmers are released and the first taps are in, a race frame allocates nothing on the
// heap: a minute of racing must not churn the allocator sixty times a second.
TEST(SteadyRace, FramesWithTapsAllocateNothing) {
    RaceLevel level;
    level.runToRelease();
    int frame = 0;
    const auto tapFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            if (frame % 6 == 0) (frame / 6) % 2 == 0 ? level.hud->OnRightTap() : level.hud->OnLeftTap();
            level.step();
        }
    };
    tapFrames(180);  // warm-up: first hints, the change-over to the finish stage
    std::size_t allocations = 0;
    {
        const AllocationCounter counter;
        tapFrames(240);
        allocations = counter.count();
    }
    EXPECT_TRUE(level.movement().isMovingOnPoint);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace race_test
