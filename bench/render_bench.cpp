// The cost of one race frame at 1280x720: drawing it with the OpenGL ES renderer on Mesa's software
// rasteriser (off-screen, finished with glFinish), beside stepping the same race headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <epoxy/gl.h>

#include "bundled_content.h"
#include "game_session.h"
#include "game_types.h"
#include "platform/content/content_library.h"
#include "platform/render/renderer.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/button.h"
#include "platform/window/window.h"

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

void DrawRaceFrame1280x720(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    RunningRace race;
    fw::Window::Settings settings;
    settings.offscreen = true;
    settings.vsync = false;
    fw::Window window(settings);
    fw::Renderer renderer(race.content->directory());
    for (auto _ : state) {
        renderer.draw(race.session.world(), window.drawableSize());
        glFinish();
    }
    state.SetLabel(window.glVersion());
}
BENCHMARK(DrawRaceFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
