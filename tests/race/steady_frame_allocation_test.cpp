#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/world/world.h"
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

// The beast runs into a wall: the first sweep that meets something walks Bullet's tree for the first
// time in the race, and the hit starts its sequence; neither allocates.
TEST(SteadyRace, RunningIntoAWallAllocatesNothing) {
    RaceLevel level({.wallTag = "Up"});
    level.runToRelease();
    // The race stage comes on first: its colliders enter the physics world for the first time.
    ASSERT_TRUE(level.runUntil([&] { return level.finish->isActiveAndEnabled(); }, 5.0f));
    level.step();
    ASSERT_EQ(level.tapper().count, 0);
    std::size_t allocations = 0;
    {
        const AllocationCounter counter;
        level.runUntil([&] { return level.tapper().count == 1; }, 10.0f);
        level.run(0.5f);
        allocations = counter.count();
    }
    EXPECT_EQ(level.tapper().count, 1);
    EXPECT_LT(level.player().transform.position().z, 30.0f);
    EXPECT_EQ(allocations, 0u);
}

// Taps reach the HUD's buttons through the pointer dispatcher, which finds the topmost button among
// the shown canvases in their sorting order at every press and lift.
TEST(SteadyRace, TapsThroughThePointerDispatcherAllocateNothing) {
    fw::World world;
    for (const int sortingOrder : {2, 0, 1}) {
        fw::Canvas& canvas = world.createObject("Canvas").addComponent<fw::Canvas>();
        canvas.sortingOrder = sortingOrder;
        world.createObject("Tap", &canvas.gameObject()).addComponent<fw::Button>().screenRect = {0, 0, 200, 200};
    }
    const auto tap = [&] {
        world.input().moveMouse({100.0f, 100.0f});
        world.input().pressMouse(0);
        world.input().addTouch({0, {100.0f, 100.0f}, fw::TouchPhase::Began});
        world.step(1.0f / 60.0f);
        world.input().releaseMouse(0);
        world.input().addTouch({0, {100.0f, 100.0f}, fw::TouchPhase::Ended});
        world.step(1.0f / 60.0f);
    };
    tap();  // the first press makes room for the pointers
    std::size_t allocations = 0;
    {
        const AllocationCounter counter;
        for (int i = 0; i < 20; ++i) tap();
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace race_test
