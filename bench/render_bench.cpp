// The window's race frame at 1280x720 on Mesa's software rasteriser (SDL's offscreen driver, EGL),
// as `finwhirl play` pays it: the window's events, the bot's taps, one game step, the draw and the
// present, finished with glFinish so the rasteriser's threads are done before the clock stops. Beside
// it in the same window, in rounds of 120 frames each, the least a frame costs there: a clear and a
// present (as ../shared/perf's window_frames takes them). The ratio is taken of the two medians of one
// repetition; draws and triangles are the renderer's counts per race frame. HeadlessRaceFrame steps
// the same race without a window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "autoplay_bot.h"
#include "bundled_content.h"
#include "game_session.h"
#include "game_types.h"
#include "platform/content/content_library.h"
#include "platform/render/renderer.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/button.h"
#include "platform/window/window.h"
#include "platform/window/window_events.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The bundled race scene with the start pop-up closed and the countdown over: every swimmer swims.
struct RunningRace {
    std::unique_ptr<fw::ContentLibrary> content =
        fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
    GameSession session{*content, fw::SettingsStore::inMemory(), 60.0f};

    RunningRace() {
        session.enter("MainScene");
        for (double t = 0.0; t < 5.0; t += kFrame) session.step();
        session.world().findPath("Popups/StartPanel/Go")->getComponent<fw::Button>()->press();
        for (double t = 0.0; t < 11.0; t += kFrame) session.step();
    }
};

void HeadlessRaceFrame(benchmark::State& state) {
    RunningRace race;
    for (auto _ : state) race.session.step();
}
// 15 s of race a repetition, well before any swimmer finishes.
BENCHMARK(HeadlessRaceFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(900)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The race played by the bot in an off-screen window, with the clear-and-present frame beside it.
struct WindowRace {
    RunningRace race;
    fw::Window window{{.offscreen = true, .vsync = false}};
    fw::WindowEvents events{window};
    fw::Renderer renderer{race.content->directory()};
    AutoplayBot bot{race.session.world(), AutoplayBot::Settings{}, [](const std::string&) {}};

    double gameFrame() {
        const Clock::time_point start = Clock::now();
        events.pump(race.session.world().input());
        bot.beforeFrame(race.session.runTime());
        race.session.step();
        renderer.draw(race.session.world(), window.drawableSize());
        window.present();
        glFinish();
        return secondsSince(start);
    }

    double clearFrame() {
        const Clock::time_point start = Clock::now();
        const glm::ivec2 surface = window.drawableSize();
        glViewport(0, 0, surface.x, surface.y);
        glClearColor(0.42f, 0.70f, 0.90f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.present();
        glFinish();
        return secondsSince(start);
    }
};

constexpr int kRound = 120;

void DrawRaceFrame1280x720(benchmark::State& state) {
    WindowRace play;
    for (int warm = 0; warm < 10; ++warm) play.gameFrame(), play.clearFrame();
    std::vector<double> game, clear;
    double draws = 0.0, triangles = 0.0;
    for (auto _ : state) {
        game.push_back(play.gameFrame());
        state.SetIterationTime(game.back());
        const fw::DrawCounts counts = play.renderer.counts();
        draws += counts.drawCalls;
        triangles += static_cast<double>(counts.triangles);
        if (game.size() % kRound == 0)
            for (int frame = 0; frame < kRound; ++frame) clear.push_back(play.clearFrame());
    }
    const double frames = static_cast<double>(game.size());
    state.counters["clear_ms"] = median(clear) * 1e3;
    state.counters["game_ms"] = median(game) * 1e3;
    state.counters["ratio"] = median(game) / median(clear);
    state.counters["draws"] = draws / frames;
    state.counters["triangles"] = triangles / frames;
    state.SetLabel(play.window.glVersion());
}
// 10 s of race a repetition, in five rounds.
BENCHMARK(DrawRaceFrame1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(600)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
