#include "window_play.h"

#include <algorithm>

#include <SDL.h>

#include "game_session.h"
#include "platform/time/time.h"

WindowPlay::WindowPlay(const fw::Window::Settings& settings, const std::filesystem::path& contentFolder)
    : window_(settings), renderer_(contentFolder) {}

bool WindowPlay::frame(GameSession& session) {
    fw::World& world = session.world();
    events_.pump(world.input());
    if (events_.quitRequested()) return false;
    const glm::ivec2 drawn = window_.drawableSize();
    world.application().screenSize = drawn;
    const double seconds = measuredFrame();
    // Held upright, the game stands still until it is turned sideways.
    if (fw::Renderer::upright(drawn))
        session.standStill(seconds);
    else
        session.step(seconds);
    renderer_.draw(world, drawn);
    window_.present();
    if (!window_.vsynced()) paceToRefresh();
    return true;
}

// Without vsync, frames still keep to the display's rate instead of spinning as fast as they can.
void WindowPlay::paceToRefresh() const {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t due = lastCounter_ + frequency / static_cast<std::uint64_t>(window_.refreshRate());
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (now < due) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
}

// Seconds since the last frame; the first frame and long stalls (a dragged window) count as one
// longest frame of the game's clock.
double WindowPlay::measuredFrame() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double longest = fw::Time::maximumDeltaTime;
    const double seconds = lastCounter_ == 0 ? 1.0 / 60.0
                                             : static_cast<double>(now - lastCounter_) /
                                                   static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return std::clamp(seconds, 0.0, longest);
}
