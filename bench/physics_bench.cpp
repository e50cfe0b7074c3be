// Physics costs: N colliders added in one frame and brought into the physics world, one fixed step with
// N kinematic bodies moving through M trigger volumes (overlap pairs, enter/exit), and one ray cast among
// N static colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/world/world.h"

namespace {

// Evenly spread grid positions, so the scene is the same on every run.
glm::vec3 gridPoint(int index, int count, float spacing) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    return {spacing * static_cast<float>(index % side), 0.0f, spacing * static_cast<float>(index / side)};
}

// A scene's worth of rocks in a row, added in one frame, then the first step that places them all.
void ColliderSetup(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto world = std::make_unique<fw::World>();
        for (int i = 0; i < count; ++i) {
            fw::GameObject& rock = world->createObject("rock");
            rock.transform.localPosition = {0.0f, 0.0f, 3.0f * static_cast<float>(i)};
            rock.addComponent<fw::BoxCollider>();
        }
        world->physics().step(fw::Time::fixedDeltaTime);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Ending a world whose rocks all stand in the physics world: each collider leaves it as its object goes.
void ColliderTeardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<fw::World>();
        for (int i = 0; i < count; ++i) {
            fw::GameObject& rock = world->createObject("rock");
            rock.transform.localPosition = gridPoint(i, count, 3.0f);
            rock.addComponent<fw::BoxCollider>();
        }
        world->physics().step(fw::Time::fixedDeltaTime);
        state.ResumeTiming();
        world.reset();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void TriggerStep(benchmark::State& state) {
    const int movers = static_cast<int>(state.range(0));
    const int triggers = static_cast<int>(state.range(1));
    fw::World world;
    for (int i = 0; i < triggers; ++i) {
        fw::GameObject& gate = world.createObject("gate");
        gate.transform.localPosition = gridPoint(i, triggers, 4.0f);
        auto& box = gate.addComponent<fw::BoxCollider>();
        box.isTrigger = true;
        box.size = {2.0f, 2.0f, 2.0f};
    }
    std::vector<fw::GameObject*> bodies;
    for (int i = 0; i < movers; ++i) {
        fw::GameObject& swimmer = world.createObject("swimmer");
        swimmer.transform.localPosition = gridPoint(i, movers, 3.0f);
        swimmer.addComponent<fw::SphereCollider>();
        swimmer.addComponent<fw::Rigidbody>().isKinematic = true;
        bodies.push_back(&swimmer);
    }
    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.02f;
        const glm::vec3 offset{3.0f * std::sin(phase), 0.0f, 3.0f * std::cos(phase)};
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->transform.localPosition = gridPoint(static_cast<int>(i), movers, 3.0f) + offset;
        world.physics().step(fw::Time::fixedDeltaTime);
    }
    state.SetItemsProcessed(state.iterations());
}

void RayCast(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    fw::World world;
    for (int i = 0; i < count; ++i) {
        fw::GameObject& rock = world.createObject("rock");
        rock.layer = i % 4;
        rock.transform.localPosition = gridPoint(i, count, 3.0f);
        rock.addComponent<fw::BoxCollider>();
    }
    const float extent = 3.0f * std::ceil(std::sqrt(static_cast<float>(count)));
    int hits = 0;
    int ray = 0;
    for (auto _ : state) {
        // Rays from the grid's edge across it, at varying heights and angles.
        const float t = static_cast<float>(ray++ % 64) / 64.0f;
        const glm::vec3 origin{-2.0f, 0.5f - t, extent * t};
        const glm::vec3 direction{1.0f, 0.0f, 0.3f - 0.6f * t};
        fw::RaycastHit hit;
        hits += world.physics().Raycast(origin, direction, 2.0f * extent, 1 << 2 | 1 << 3, &hit);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(ColliderSetup)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ColliderTeardown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TriggerStep)
    ->Args({10, 10})
    ->Args({100, 100})
    ->Args({1000, 100})
    ->Args({100, 1000})
    ->Args({1000, 1000});
BENCHMARK(RayCast)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
