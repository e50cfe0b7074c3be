// Non-player characters walking the harbour level's navigation mesh: the cost of one frame (60 fps)
// with N extra patrollers going round routes on the town square, each a navigation agent on the crowd
// with its route-walking component and animator, as the level's own townsfolk are made, while the bot
// plays the level (past its start pop-up, at the game's own time scale). The bot's work before each
// frame is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "autoplay_bot.h"
#include "bundled_content.h"
#include "characters/human_ai_movement.h"
#include "game_session.h"
#include "game_types.h"
#include "levelflow/level_progress.h"
#include "platform/animation/animator.h"
#include "platform/content/content_library.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/settings/settings_store.h"

namespace {

constexpr int kHarbourLevelIndex = LevelProgress::firstStoryIndex + 2;  // the story scene's third level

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

// The harbour level under way with the bot playing it; a level that has been won is started again.
class PlayedHarbour {
public:
    PlayedHarbour(benchmark::State& state, int patrollers) : state_(state), patrollers_(patrollers) { start(); }

    bool ready() const { return session_ && session_->world().navigation().mesh().ready(); }
    fw::World& world() { return session_->world(); }
    // The bot's look round and a level won meanwhile are outside the timing; the game's frame is in it.
    void measuredFrame() {
        state_.PauseTiming();
        if (won()) start();
        bot_->beforeFrame(session_->runTime());
        state_.ResumeTiming();
        session_->step();
    }

private:
    static constexpr int kUnderWayFrames = 300;  // the start pop-up dismissed, the townsfolk walking

    void start() {
        bot_.reset();
        session_ = harbourSession(state_);
        if (!session_) return;
        addPatrollers(session_->world(), patrollers_);
        bot_ = std::make_unique<AutoplayBot>(session_->world(), AutoplayBot::Settings{}, [](const std::string&) {});
        for (int frame = 0; frame < kUnderWayFrames; ++frame) {
            bot_->beforeFrame(session_->runTime());
            session_->step();
        }
    }
    bool won() const {
        const fw::GameObject* success = session_->world().findPath("Popups/SuccessPanel");
        return success && success->activeInHierarchy();
    }

    benchmark::State& state_;
    int patrollers_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<AutoplayBot> bot_;
};

void BM_PatrollersOnTheHarbourMesh(benchmark::State& state) {
    PlayedHarbour harbour(state, static_cast<int>(state.range(0)));
    if (!harbour.ready()) {
        state.SkipWithError("the harbour has no navigation mesh");
        return;
    }
    for (auto _ : state) harbour.measuredFrame();
    // How many of them are on their way (not stuck or bunched up) at the end.
    int walking = 0;
    for (const HumanAIMovement* movement : harbour.world().findObjectsOfType<HumanAIMovement>())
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
