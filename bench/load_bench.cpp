// Loading the bundled content and playing it headless: reading the content, checking all of it, launching
// into the first scene, how long the level scene takes to load, and how many seconds of play the runner
// simulates per second of wall time while the bot races.
#include <benchmark/benchmark.h>

#include <memory>

#include "autoplay_bot.h"
#include "bundled_content.h"
#include "game_session.h"
#include "game_types.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"

namespace {

constexpr double kRaceCap = 600.0;  // seconds of run; a bot that has not won by then is stuck

const fw::ContentLibrary& bundledContent() {
    static const std::unique_ptr<fw::ContentLibrary> content =
        fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
    return *content;
}

void BM_LoadContentLibrary(benchmark::State& state) {
    for (auto _ : state) {
        auto content = fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
        benchmark::DoNotOptimize(content.get());
    }
}
BENCHMARK(BM_LoadContentLibrary)->Unit(benchmark::kMillisecond);

// The whole-library check of finwhirl validate: every scene and prefab built into a scratch world.
void BM_ValidateContentLibrary(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::ContentLibrary::validate(BundledContent::folder(), gameTypes()));
}
BENCHMARK(BM_ValidateContentLibrary)->Unit(benchmark::kMillisecond);

// Launch as a player meets it: the content read, then the launch scene checked and entered.
void BM_LaunchToFirstScene(benchmark::State& state) {
    for (auto _ : state) {
        const auto content = fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
        GameSession session(*content, fw::SettingsStore::inMemory(), 60.0f);
        if (const auto problem = session.enter("")) state.SkipWithError(problem->c_str());
    }
}
BENCHMARK(BM_LaunchToFirstScene)->Unit(benchmark::kMillisecond);

void BM_LoadMainScene(benchmark::State& state) {
    const fw::ContentLibrary& content = bundledContent();
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<GameSession>(content, fw::SettingsStore::inMemory(), 60.0f);
        state.ResumeTiming();
        if (const auto problem = session->enter("MainScene")) state.SkipWithError(problem->c_str());
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

// Plays a session with the bot until it has won a race and is back at the level select; returns the
// seconds of run that took.
double playToFirstWin(GameSession& session, benchmark::State& state) {
    AutoplayBot bot(session.world(), AutoplayBot::Settings{}, [](const std::string&) {});
    while (!bot.finished() && session.runTime() < kRaceCap) {
        bot.beforeFrame(session.runTime());
        session.step();
    }
    if (!bot.finished()) state.SkipWithError(("the bot got stuck: " + bot.waitingFor()).c_str());
    return session.runTime();
}

// The race alone: level 1 with the shark, from the level scene's load to the level select.
void BM_AutoplayRace(benchmark::State& state) {
    const fw::ContentLibrary& content = bundledContent();
    double simulated = 0.0;
    for (auto _ : state) {
        GameSession session(content, fw::SettingsStore::inMemory(), 60.0f);
        session.enter("MainScene");
        simulated += playToFirstWin(session, state);
    }
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["simulated_s_per_race"] =
        benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoplayRace)->Unit(benchmark::kMillisecond);

// The README's run: from launch on a fresh install through the menus and the shop to level 1 won.
void BM_AutoplayFromLaunch(benchmark::State& state) {
    const fw::ContentLibrary& content = bundledContent();
    double simulated = 0.0;
    for (auto _ : state) {
        GameSession session(content, fw::SettingsStore::inMemory(), 60.0f);
        session.enter("");
        simulated += playToFirstWin(session, state);
    }
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["simulated_s_per_run"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoplayFromLaunch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
