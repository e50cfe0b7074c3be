// Race costs, with the heap allocations of the measured frames: setting up a race of N swimmers; a steady
// frame of a fresh race of N swimmers sharing one course, timed as the perf kit's race_frames times it
// (player followers step with physics, computer followers every frame, all moving character controllers,
// and the computer followers' steering alone); the trigger detection of a physics step among many trigger
// volumes; the look-ahead ray cast among many obstacles; then the real race: level 1 of the bundled content
// as the bot plays it, HUD, animators and all, its steady frames timed and their allocations counted
// (trace off); and 10 000 swimmers' frame over 1 000's, in turn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "allocation_counter.h"
#include "autoplay_bot.h"
#include "bundled_content.h"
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

using Clock = std::chrono::steady_clock;
constexpr int kUntimedFrames = 2;  // Start, then the first fixed step, which brings every controller in
constexpr int kSteadyFrames = 120;

// Fresh races of N swimmers, frame by frame, as the perf kit's race_frames times them: a race's first two
// frames are left out, and after two seconds of steady frames the next one comes from a new race. A
// long-lived world would time ever later frames of a race that has slowed down, in a heap laid out by the
// runs before it.
template <class Follower>
class FreshRaces {
public:
    FreshRaces(int swimmers, bool bodies) : swimmers_(swimmers), bodies_(bodies) {}

    bool due() const { return framesLeft_ == 0; }
    // A new race, past its first frames (not to be timed).
    void start() {
        world_.reset();
        world_ = std::make_unique<fw::World>();
        lineUp<Follower>(*world_, longCourse(*world_, swimmers_), swimmers_, bodies_);
        for (int frame = 0; frame < kUntimedFrames; ++frame) world_->step(kFrame);
        framesLeft_ = kSteadyFrames;
    }
    // One steady frame of the current race; returns its heap allocations.
    std::size_t frame() {
        const race_test::AllocationCounter counter;
        world_->step(kFrame);
        --framesLeft_;
        return counter.count();
    }

private:
    int swimmers_;
    bool bodies_;
    std::unique_ptr<fw::World> world_;
    int framesLeft_ = 0;
};

template <class Follower>
void RaceFrame(benchmark::State& state, bool bodies = true) {
    const int swimmers = static_cast<int>(state.range(0));
    FreshRaces<Follower> races(swimmers, bodies);
    std::size_t allocations = 0;
    for (auto _ : state) {
        if (races.due()) {
            state.PauseTiming();
            races.start();
            state.ResumeTiming();
        }
        allocations += races.frame();
    }
    state.SetItemsProcessed(state.iterations() * swimmers);
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Frame time per swimmer.
    state.counters["per_swimmer"] =
        benchmark::Counter(static_cast<double>(swimmers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The mean of one fresh race's steady frames.
double steadyFrameSeconds(int swimmers) {
    FreshRaces<PlayerWayPointManager> race(swimmers, true);
    race.start();
    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < kSteadyFrames; ++frame) race.frame();
    return std::chrono::duration<double>(Clock::now() - start).count() / kSteadyFrames;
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

// 1 000 and 10 000 player swimmers in turn, each a fresh race's steady frames as RaceFrame times them. The ratio is
// the 10k frame over the 1k.
void PlayerRace10kOver1k(benchmark::State& state) {
    double small = 0.0;
    double large = 0.0;
    for (auto _ : state) {
        small += steadyFrameSeconds(1000);
        const double frame = steadyFrameSeconds(10000);
        large += frame;
        state.SetIterationTime(frame);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["frame_1k_us"] = small * 1e6 / iterations;
    state.counters["frame_10k_us"] = large * 1e6 / iterations;
    state.counters["ratio"] = large / small;
}

// Level 1 as the bot plays it, from the release of the swimmers: one frame of the game (the bot's own
// work before it is not timed or counted).
void RealRaceFrame(benchmark::State& state) {
    constexpr double kReleaseBy = 120.0;  // seconds of run
    constexpr int kSettleFrames = 60;
    const auto content = fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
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
BENCHMARK(PlayerRace10kOver1k)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RaceSetup)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayerRaceFrame)->RangeMultiplier(10)->Range(1, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpponentRaceFrame)->RangeMultiplier(10)->Range(1, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpponentSteeringOnly)->RangeMultiplier(10)->Range(1, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerDetection)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LookAheadRay)->RangeMultiplier(10)->Range(10, 10000);
BENCHMARK_MAIN();
