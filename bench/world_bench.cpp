// The world's own costs beside the frame: ending a world and unloading a scene of many root objects,
// finding a component by type among many, reading the position of a deep child, and the heap
// allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/reflect/behaviour.h"
#include "platform/world/world.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Every allocation of this program is counted, so a benchmark can report how many a frame made.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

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

// Components that move, wait in routines and switch a child on and off: a steady frame of the world's
// own work should allocate nothing.
class Mover : public fw::Behaviour<Mover, "Mover"> {
public:
    void Start() override { StartCoroutine(Blink()); }
    void Update() override { transform().translate({world().time().deltaTime(), 0.0f, 0.0f}); }
    void LateUpdate() override { benchmark::DoNotOptimize(transform().position()); }
    static void describe(fw::Registry<Mover>&) {}

private:
    fw::Routine Blink() {
        for (;;) {
            co_await fw::wait_seconds(0.1f);
            gameObject().child(0)->SetActive(!gameObject().child(0)->activeSelf());
        }
    }
};

void SteadyFrameAllocations(benchmark::State& state) {
    fw::World world;
    for (int i = 0; i < 100; ++i) {
        fw::GameObject& mover = world.createObject("mover");
        world.createObject("light", &mover).addComponent<Marker>();
        mover.addComponent<Mover>();
    }
    world.run(1.0f);
    const long before = allocations;
    long frames = 0;
    for (auto _ : state) {
        world.step(1.0f / 60);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations - before) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(SteadyFrameAllocations);
BENCHMARK(WorldTeardown)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneUnload)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindObjectOfType)->Arg(100)->Arg(10000);
BENCHMARK(DeepChildPosition)->Arg(4)->Arg(16);
BENCHMARK_MAIN();
