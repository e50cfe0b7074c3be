// The window's race frame at 1280x720 on Mesa's software rasteriser as `finwhirl play` pays it: the
// window's events, the bot's taps, one game step, the draw and the present, finished with glFinish so
// the rasteriser's threads are done before the clock stops. The race is level 1 played by the bot from
// its scene's start, measured from its release on, as ../shared/perf's window_frames takes it: rounds of
// 120 race frames, each followed in the same window by 120 frames of the least a frame costs there (a
// clear and a present), and the ratio of each round's two medians; `ratio` is the median of a
// repetition's rounds, `ratio_min` the least. The window is the display's when there is one (under
// xvfb-run, as the window_frames headline is taken), else SDL's off-screen driver. Draws and triangles
// are the renderer's counts per race frame. HeadlessRaceFrame steps the race without a window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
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

// Level 1 played by the bot from its scene's start up to the swimmers' release, in a window.
struct WindowRace {
    std::unique_ptr<fw::ContentLibrary> content =
        fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
    GameSession session{*content, fw::SettingsStore::inMemory(), 60.0f};
    AutoplayBot bot{session.world(), AutoplayBot::Settings{}, [](const std::string&) {}};
    fw::Window window{{.offscreen = std::getenv("DISPLAY") == nullptr, .vsync = false}};
    fw::WindowEvents events{window};
    fw::Renderer renderer{content->directory()};

    WindowRace() {
        bool released = false;
        session.world().trace().setSink([&](std::string_view kind, const nlohmann::json& fields) {
            if (kind == "hidden" && fields.value("object", "") == "HUD/RacePanel") released = true;
        });
        session.enter("MainScene");
        while (!released && session.runTime() < 60.0) {
            bot.beforeFrame(session.runTime());
            session.step();
        }
        session.world().trace().setSink(nullptr);
    }

    double gameFrame() {
        const Clock::time_point start = Clock::now();
        events.pump(session.world().input());
        bot.beforeFrame(session.runTime());
        session.step();
        renderer.draw(session.world(), window.drawableSize());
        window.present();
        glFinish();
        return secondsSince(start);
    }

    double clearFrame() {
        const Clock::time_point start = Clock::now();
        const glm::ivec2 surface = window.drawableSize();
        glViewport(0, 0, surface.x, surface.y);
        glClearColor(0.2f, 0.4f, 0.7f, 1.0f);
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
    for (int warm = 0; warm < 10; ++warm) play.gameFrame();
    for (int warm = 0; warm < 10; ++warm) play.clearFrame();
    std::vector<double> game, clear, ratios, round;
    double draws = 0.0, triangles = 0.0;
    for (auto _ : state) {
        round.push_back(play.gameFrame());
        game.push_back(round.back());
        state.SetIterationTime(round.back());
        const fw::DrawCounts counts = play.renderer.counts();
        draws += counts.drawCalls;
        triangles += static_cast<double>(counts.triangles);
        if (round.size() < kRound) continue;
        std::vector<double> baseline;
        for (int frame = 0; frame < kRound; ++frame) baseline.push_back(play.clearFrame());
        ratios.push_back(median(round) / median(baseline));
        clear.insert(clear.end(), baseline.begin(), baseline.end());
        round.clear();
    }
    const double frames = static_cast<double>(game.size());
    state.counters["clear_ms"] = median(clear) * 1e3;
    state.counters["game_ms"] = median(game) * 1e3;
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["draws"] = draws / frames;
    state.counters["triangles"] = triangles / frames;
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + ", " + play.window.glVersion());
}
// 6 s of race a repetition, in three rounds, well before any swimmer finishes.
BENCHMARK(DrawRaceFrame1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3 * kRound)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
