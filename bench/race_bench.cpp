// Race costs, with the heap allocations of the measured frames: setting up a race of N swimmers, one frame of
// a race with N swimmers sharing one course (player followers step with physics, computer followers every
// frame, all moving character controllers, and the computer followers' steering alone), the trigger detection
// of a physics step among many trigger volumes, and the look-ahead ray cast among many obstacles; then the
// real race: level 1 of the bundled content as the bot plays it, HUD, animators and all, its steady frames
// timed and their allocations counted (trace off); and 10 000 swimmers' frame over 1 000's, in turn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "allocation_counter.h"
#include "autoplay_bot.h"
#include "game_session.h"
#include "game_types.h"
#include "platform/content/content_library.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"
#include "race/my_way_point_manager.h"
#include "race/player_status.h"
#include "race/player_way_point_manager.h"
#include "race/tap_player_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 2.0f;         // between swimmers in line, more than a capsule across
constexpr float kWaypointEvery = 50.0f;  // along the course
constexpr int kObstacleLayer = 8;

// One straight course long enough that no swimmer reaches its end while measured.
fw::GameObject& longCourse(fw::World& world, int swimmers) {
    fw::GameObject& course = world.createObject("Course");
    const int points = static_cast<int>(static_cast<float>(swimmers) * kSpacing / kWaypointEvery) + 400;
    for (int i = 0; i < points; ++i)
        world.createObject("Point", &course)
            .transform.setPosition({0.0f, 0.0f, kWaypointEvery * static_cast<float>(i + 1)});
    return course;
}

// Swimmers in line along the course, each heading for the waypoint just ahead of it.
template <class Follower>
void lineUp(fw::World& world, fw::GameObject& course, int swimmers, bool bodies) {
    world.construct([&] {
        for (int i = 0; i < swimmers; ++i) {
            fw::GameObject& beast = world.createObject("Swimmer" + std::to_string(i));
            const float z = kSpacing * static_cast<float>(i);
            beast.transform.setPosition({0.0f, 0.0f, z});
            if (bodies) beast.addComponent<fw::CharacterController>();
            auto& follower = beast.addComponent<Follower>();
            follower.waypoint = course;
            follower.waypointNum = static_cast<int>(z / kWaypointEvery);
            follower.followOnStart = true;
            follower.speed = 12.0f;
            if constexpr (std::is_same_v<Follower, PlayerWayPointManager>) {
                beast.addComponent<TapPlayerController>().layer = 1 << kObstacleLayer;
                beast.addComponent<PlayerStatus>();
            }
        }
    });
}

template <class Follower>
void RaceFrame(benchmark::State& state, bool bodies = true) {
    const int swimmers = static_cast<int>(state.range(0));
    fw::World world;
    lineUp<Follower>(world, longCourse(world, swimmers), swimmers, bodies);
    world.step(kFrame);  // Start, outside the measured frames
    world.step(kFrame);  // the first moves, which bring every controller into the physics world
    std::size_t allocations = 0;
    {
        const race_test::AllocationCounter counter;
        for (auto _ : state) world.step(kFrame);
        allocations = counter.count();
    }
    state.SetItemsProcessed(state.iterations() * swimmers);
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Frame time per swimmer.
    state.counters["per_swimmer"] =
        benchmark::Counter(static_cast<double>(swimmers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Setting up a race of N player swimmers: creating them and their first frame, which brings every
// controller into the physics world. The world's teardown is not measured.
void RaceSetup(benchmark::State& state) {
    const int swimmers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto world = std::make_unique<fw::World>();
        lineUp<PlayerWayPointManager>(*world, longCourse(*world, swimmers), swimmers, true);
        world->step(kFrame);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * swimmers);
}

void PlayerRaceFrame(benchmark::State& state) {
    RaceFrame<PlayerWayPointManager>(state);
}
void OpponentRaceFrame(benchmark::State& state) {
    RaceFrame<MyWayPointManager>(state);
}
// The same followers without character controllers: the steering alone, no physics.
void OpponentSteeringOnly(benchmark::State& state) {
    RaceFrame<MyWayPointManager>(state, false);
}

// One physics step with 100 moving swimmers among N trigger volumes laid along their lane.
void TriggerDetection(benchmark::State& state) {
    const int triggers = static_cast<int>(state.range(0));
    fw::World world;
    for (int i = 0; i < triggers; ++i) {
        fw::GameObject& gate = world.createObject("Gate");
        gate.transform.setPosition({0.0f, 0.0f, 3.0f * static_cast<float>(i)});
        auto& box = gate.addComponent<fw::BoxCollider>();
        box.size = {4.0f, 4.0f, 1.0f};
        box.isTrigger = true;
    }
    std::vector<fw::CharacterController*> swimmers;
    for (int i = 0; i < 100; ++i) {
        fw::GameObject& beast = world.createObject("Swimmer");
        beast.transform.setPosition({0.0f, 0.0f, 3.0f * static_cast<float>(i) + 1.5f});
        swimmers.push_back(&beast.addComponent<fw::CharacterController>());
    }
    world.physics().step(fw::Time::fixedDeltaTime);  // the first sync builds every shape, outside
    float offset = 0.0f;
    for (auto _ : state) {
        offset = offset > 2.0f ? -2.0f : offset + 0.5f;  // in and out of the gates
        for (fw::CharacterController* swimmer : swimmers)
            swimmer->transform().translate({0.0f, 0.0f, offset * 0.1f});
        world.physics().step(fw::Time::fixedDeltaTime);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

// The look-ahead ray (30 units on the obstacle layer) among N obstacles spread over the course.
void LookAheadRay(benchmark::State& state) {
    const int obstacles = static_cast<int>(state.range(0));
    fw::World world;
    for (int i = 0; i < obstacles; ++i) {
        fw::GameObject& rock = world.createObject("Rock");
        rock.layer = kObstacleLayer;
        rock.tag = i % 2 == 0 ? "Up" : "Down";
        rock.transform.setPosition(
            {static_cast<float>(i % 7) * 4.0f - 12.0f, 0.0f, 10.0f * static_cast<float>(i)});
        rock.addComponent<fw::BoxCollider>().size = {2.0f, 2.0f, 1.0f};
    }
    world.physics().syncTransforms();
    float z = 0.0f;
    int hits = 0;
    for (auto _ : state) {
        z = z > 10.0f * static_cast<float>(obstacles) ? 0.0f : z + 1.0f;
        fw::RaycastHit hit;
        hits +=
            world.physics().Raycast({0.0f, 0.0f, z}, {0.0f, 0.0f, 1.0f}, 30.0f, 1 << kObstacleLayer, &hit);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

// 1 000 and 10 000 player swimmers in turn, a block of frames of each: the first frames of a block
// warm the caches after the other world's and are not timed. The ratio is the 10k frame over the 1k.
void PlayerRace10kOver1k(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kWarmFrames = 10;
    constexpr int kTimedFrames = 10;
    fw::World small;
    fw::World large;
    lineUp<PlayerWayPointManager>(small, longCourse(small, 1000), 1000, true);
    lineUp<PlayerWayPointManager>(large, longCourse(large, 10000), 10000, true);
    // A block of frames of one world; returns the time of its warm frames.
    const auto block = [](fw::World& world) {
        for (int frame = 0; frame < kWarmFrames; ++frame) world.step(kFrame);
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kTimedFrames; ++frame) world.step(kFrame);
        return std::chrono::duration<double>(Clock::now() - start);
    };
    std::chrono::duration<double> smallTime{0};
    std::chrono::duration<double> largeTime{0};
    for (auto _ : state) {
        const std::chrono::duration<double> largeBlock = block(large);
        smallTime += block(small);
        largeTime += largeBlock;
        state.SetIterationTime(largeBlock.count() / kTimedFrames);
    }
    state.counters["frame_1k_us"] =
        benchmark::Counter(smallTime.count() * 1e6 / kTimedFrames, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = largeTime.count() / smallTime.count();
}

// Level 1 as the bot plays it, from the release of the swimmers: one frame of the game (the bot's own
// work before it is not timed or counted).
void RealRaceFrame(benchmark::State& state) {
    constexpr double kReleaseBy = 120.0;  // seconds of run
    constexpr int kSettleFrames = 60;
    const auto content = fw::ContentLibrary::load(FINWHIRL_CONTENT_DIR, gameTypes());
    GameSession session(*content, fw::SettingsStore::inMemory(), 60.0f);
    if (const auto problem = session.enter("MainScene")) {
        state.SkipWithError(problem->c_str());
        return;
    }
    AutoplayBot bot(session.world(), AutoplayBot::Settings{}, [](const std::string&) {});
    const auto frame = [&] {
        bot.beforeFrame(session.runTime());
        session.step();
    };
    // The race panel shows the countdown and is hidden when every swimmer is released.
    const fw::GameObject* panel = session.world().findPath("HUD/RacePanel");
    bool shown = false;
    while (panel && session.runTime() < kReleaseBy && !(shown && !panel->activeSelf())) {
        shown = shown || panel->activeSelf();
        frame();
    }
    if (!panel || panel->activeSelf()) {
        state.SkipWithError("the race did not start");
        return;
    }
    for (int i = 0; i < kSettleFrames; ++i) frame();
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bot.beforeFrame(session.runTime());
        state.ResumeTiming();
        const race_test::AllocationCounter counter;
        session.step();
        allocations += counter.count();
    }
    if (bot.finished()) state.SkipWithError("the race ended while measured");
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(RealRaceFrame)->Iterations(900)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayerRace10kOver1k)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RaceSetup)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayerRaceFrame)->RangeMultiplier(10)->Range(1, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpponentRaceFrame)->RangeMultiplier(10)->Range(1, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpponentSteeringOnly)->RangeMultiplier(10)->Range(1, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerDetection)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LookAheadRay)->RangeMultiplier(10)->Range(10, 10000);
BENCHMARK_MAIN();
