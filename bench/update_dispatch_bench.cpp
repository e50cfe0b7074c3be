// Frame cost of dispatching Update through the world's frame loop, beside a fair flat loop: the same
// virtual Update called on the same heap components, straight from a vector. The crowd case puts 100
// running components among 100 000 switched-off ones; it should cost what 100 alone cost.
// WorldFrameOverFlatLoop runs one frame of each in turn and prints world / flat as its ratio, so a
// loaded machine slows both alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/reflect/behaviour.h"
#include "platform/world/world.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class Spinner : public fw::Behaviour<Spinner, "Spinner"> {
public:
    float angle = 0.0f;
    void Update() override { angle += 90.0f * world().time().deltaTime(); }
    static void describe(fw::Registry<Spinner>&) {}
};

// Spinners on their own root objects; switched-off ones sit on inactive objects.
std::vector<fw::Component*> addSpinners(fw::World& world, long count, bool active) {
    std::vector<fw::Component*> spinners;
    spinners.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        fw::GameObject& object = world.createObject("spinner");
        object.SetActive(active);
        spinners.push_back(&object.addComponent<Spinner>());
    }
    return spinners;
}

void WorldFrame(benchmark::State& state) {
    fw::World world;
    addSpinners(world, state.range(0), true);
    world.step(kFrame);  // Start runs once, outside the measured frames
    for (auto _ : state) world.step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FairFlatLoop(benchmark::State& state) {
    fw::World world;
    const std::vector<fw::Component*> spinners = addSpinners(world, state.range(0), true);
    world.step(kFrame);
    for (auto _ : state) {
        for (fw::Component* spinner : spinners) spinner->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WorldFrameOverFlatLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    fw::World world;
    const std::vector<fw::Component*> spinners = addSpinners(world, state.range(0), true);
    world.step(kFrame);
    std::chrono::duration<double> worldTime{0};
    std::chrono::duration<double> flatTime{0};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        world.step(kFrame);
        const Clock::time_point stepped = Clock::now();
        for (fw::Component* spinner : spinners) spinner->Update();
        benchmark::ClobberMemory();
        const Clock::time_point looped = Clock::now();
        worldTime += stepped - start;
        flatTime += looped - stepped;
        state.SetIterationTime(std::chrono::duration<double>(stepped - start).count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["flat_loop_us"] = benchmark::Counter(flatTime.count() * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = worldTime.count() / flatTime.count();
}

void WorldFrameAmongInactiveCrowd(benchmark::State& state) {
    fw::World world;
    addSpinners(world, 100000, false);
    addSpinners(world, state.range(0), true);
    world.step(kFrame);
    for (auto _ : state) world.step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(WorldFrame)->RangeMultiplier(10)->Range(100, 100000);
BENCHMARK(FairFlatLoop)->RangeMultiplier(10)->Range(100, 100000);
BENCHMARK(WorldFrameOverFlatLoop)->RangeMultiplier(10)->Range(100, 100000)->UseManualTime();
BENCHMARK(WorldFrameAmongInactiveCrowd)->Arg(100);
BENCHMARK_MAIN();
