// Frame cost of dispatching Update to N components through the world's frame loop, beside a flat loop
// that calls the same work directly on N plain objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/reflect/behaviour.h"
#include "platform/world/world.h"

namespace {

struct Spinner {
    float angle = 0.0f;
    void spin(float dt) { angle += 90.0f * dt; }
};

class SpinnerComponent : public fw::Behaviour<SpinnerComponent, "SpinnerComponent"> {
public:
    Spinner spinner;
    void Update() override { spinner.spin(world().time().deltaTime()); }
    static void describe(fw::Registry<SpinnerComponent>&) {}
};

void WorldDispatch(benchmark::State& state) {
    fw::World world;
    for (int i = 0; i < state.range(0); ++i) world.createObject("spinner").addComponent<SpinnerComponent>();
    world.step(1.0f / 60);  // Start runs once, outside the measured frames
    for (auto _ : state) world.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FlatLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Spinner>> spinners;
    for (int i = 0; i < state.range(0); ++i) spinners.push_back(std::make_unique<Spinner>());
    for (auto _ : state) {
        for (auto& spinner : spinners) spinner->spin(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(WorldDispatch)->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK(FlatLoop)->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK_MAIN();
