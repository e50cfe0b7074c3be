// The world's own costs beside the frame: ending a world and unloading a scene of many root objects,
// finding a component by type among many, and reading the position of a deep child.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/reflect/behaviour.h"
#include "platform/world/world.h"

namespace {

class Marker : public fw::Behaviour<Marker, "Marker"> {
public:
    static void describe(fw::Registry<Marker>&) {}
};

class Wanted : public fw::Behaviour<Wanted, "Wanted"> {
public:
    static void describe(fw::Registry<Wanted>&) {}
};

void addRoots(fw::World& world, long count) {
    for (long i = 0; i < count; ++i) world.createObject("root").addComponent<Marker>();
}

void WorldTeardown(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<fw::World>();
        addRoots(*world, state.range(0));
        world->step(1.0f / 60);
        state.ResumeTiming();
        world.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SceneUnload(benchmark::State& state) {
    fw::World world;
    const long count = state.range(0);
    world.scenes().add("Crowd", 0, [count](fw::World& w) { addRoots(w, count); });
    world.scenes().add("Empty", 1, [](fw::World&) {});
    for (auto _ : state) {
        state.PauseTiming();
        world.loadSceneNow("Crowd");
        world.step(1.0f / 60);
        state.ResumeTiming();
        world.loadSceneNow("Empty");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void FindObjectOfType(benchmark::State& state) {
    fw::World world;
    addRoots(world, state.range(0));
    world.createObject("wanted").addComponent<Wanted>();
    world.step(1.0f / 60);
    for (auto _ : state) benchmark::DoNotOptimize(world.findObjectOfType<Wanted>());
}

void DeepChildPosition(benchmark::State& state) {
    fw::World world;
    fw::GameObject* node = &world.createObject("root");
    for (long depth = 1; depth < state.range(0); ++depth) {
        node = &world.createObject("child", node);
        node->transform.localPosition = {1.0f, 0.0f, 0.0f};
    }
    for (auto _ : state) benchmark::DoNotOptimize(node->transform.position());
}

}  // namespace

BENCHMARK(WorldTeardown)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneUnload)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindObjectOfType)->Arg(100)->Arg(10000);
BENCHMARK(DeepChildPosition)->Arg(4)->Arg(16);
BENCHMARK_MAIN();
