// Non-player characters walking the harbour level's navigation mesh: the cost of one frame (60 fps)
// with N extra patrollers going round routes on the town square, each a navigation agent on the crowd
// with its route-walking component and animator, as the level's own townsfolk are made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bundled_content.h"
#include "characters/human_ai_movement.h"
#include "game_session.h"
#include "game_types.h"
#include "platform/animation/animator.h"
#include "platform/content/content_library.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/settings/settings_store.h"

namespace {

constexpr int kHarbourLevelIndex = 12;

const fw::ContentLibrary& bundledContent() {
    static const std::unique_ptr<fw::ContentLibrary> content =
        fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
    return *content;
}

// A route of four corners round the fountain, shifted per walker so they spread over the square.
std::vector<glm::vec3> routeFor(int walker) {
    const float inset = static_cast<float>(walker % 5) * 0.6f;
    const float lo = 9.0f + inset;
    const float hi = 19.0f - inset;
    std::vector<glm::vec3> route = {{lo, 0, lo - 8}, {hi, 0, lo - 8}, {hi, 0, hi + 2}, {lo, 0, hi + 2}};
    std::rotate(route.begin(), route.begin() + walker % 4, route.end());
    if (walker % 2) std::reverse(route.begin(), route.end());
    return route;
}

// The story scene running the harbour level, one frame in; empty (and the benchmark skipped) when it
// cannot be entered.
std::unique_ptr<GameSession> harbourSession(benchmark::State& state) {
    auto session = std::make_unique<GameSession>(bundledContent(), fw::SettingsStore::inMemory(), 60.0f);
    session->world().settings().setInt("Level", kHarbourLevelIndex);
    if (const auto problem = session->enter("StoryScene")) {
        state.SkipWithError(problem->c_str());
        return nullptr;
    }
    session->step();
    return session;
}

void addPatrollers(fw::World& world, int count) {
    world.construct([&] {
        for (int i = 0; i < count; ++i) {
            fw::GameObject& walker = world.createObject("Patroller" + std::to_string(i));
            const std::vector<glm::vec3> route = routeFor(i);
            walker.transform.localPosition = route[0] + glm::vec3(0.3f * static_cast<float>(i % 7), 0, 0);
            auto& agent = walker.addComponent<fw::NavMeshAgent>();
            agent.speed = 2.0f;
            agent.radius = 0.4f;
            walker.addComponent<fw::Animator>();
            auto& movement = walker.addComponent<HumanAIMovement>();
            movement.patrolPoints = route;
            movement.isPetrolling = true;
        }
    });
}

void BM_PatrollersOnTheHarbourMesh(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto session = harbourSession(state);
    if (!session) return;
    addPatrollers(session->world(), count);
    for (int frame = 0; frame < 300; ++frame) session->step();  // past the start pop-up's wait, walking
    session->world().time().setTimeScale(1.0f);
    if (!session->world().navigation().mesh().ready()) {
        state.SkipWithError("the harbour has no navigation mesh");
        return;
    }
    for (auto _ : state) session->step();
    // How many of them are on their way (not stuck or bunched up) at the end.
    int walking = 0;
    for (const HumanAIMovement* movement : session->world().findObjectsOfType<HumanAIMovement>())
        if (glm::length(movement->agent()->velocity()) > 0.5f) ++walking;
    state.counters["walking"] = static_cast<double>(walking);
}
BENCHMARK(BM_PatrollersOnTheHarbourMesh)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// The mesh build the level pays once when it starts.
void BM_BuildHarbourMesh(benchmark::State& state) {
    auto session = harbourSession(state);
    if (!session) return;
    fw::NavigationWorld& navigation = session->world().navigation();
    const fw::WalkableGeometry geometry = navigation.collectGeometry();
    fw::NavigationMesh mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.build(geometry, navigation.settings()));
    state.counters["polygons"] = static_cast<double>(mesh.polygonCount());
}
BENCHMARK(BM_BuildHarbourMesh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
