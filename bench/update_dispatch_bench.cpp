// Frame cost of dispatching Update through the world's frame loop, beside a fair flat loop: the same
// virtual Update called on the same heap components, straight from a vector. The crowd case puts 100
// running components among 100 000 switched-off ones; it should cost what 100 alone cost.
// WorldFrameOverFlatLoop runs one frame of each in turn, the order swapped every iteration, and prints
// the median of the per-iteration ratios world / flat (and of the two cases' own times), so a loaded
// machine slows both alike and a stall in one frame does not move the figure.
#include <benchmark/benchmark.h>

#include <algorithm>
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

void flatFrame(const std::vector<fw::Component*>& spinners) {
    for (fw::Component* spinner : spinners) spinner->Update();
    benchmark::ClobberMemory();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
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
    for (auto _ : state) flatFrame(spinners);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WorldFrameOverFlatLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    fw::World world;
    const std::vector<fw::Component*> spinners = addSpinners(world, state.range(0), true);
    world.step(kFrame);
    std::vector<double> worldTimes;
    std::vector<double> flatTimes;
    std::vector<double> ratios;
    bool worldFirst = true;
    for (auto _ : state) {
        const auto timed = [](auto&& frame) {
            const Clock::time_point start = Clock::now();
            frame();
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        const auto worldFrame = [&] { return timed([&] { world.step(kFrame); }); };
        const auto flat = [&] { return timed([&] { flatFrame(spinners); }); };
        double worldTime = 0.0;
        double flatTime = 0.0;
        if (worldFirst) {
            worldTime = worldFrame();
            flatTime = flat();
        } else {
            flatTime = flat();
            worldTime = worldFrame();
        }
        worldFirst = !worldFirst;
        worldTimes.push_back(worldTime);
        flatTimes.push_back(flatTime);
        ratios.push_back(worldTime / flatTime);
        state.SetIterationTime(worldTime);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["world_us"] = median(worldTimes) * 1e6;
    state.counters["flat_loop_us"] = median(flatTimes) * 1e6;
    state.counters["ratio"] = median(ratios);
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
