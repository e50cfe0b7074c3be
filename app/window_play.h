#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "platform/window/window_events.h"

class GameSession;

// The game in a window: each frame takes the window's events into the world's input, steps the game
// by the real frame time (the world keeps its fixed physics step inside), draws and presents. With
// vsync on, frames follow the display's refresh. While the window is taller than wide the game stands
// still and the frame asks to be turned sideways.
class WindowPlay {
public:
    // Throws fw::WindowError when no window can be opened.
    WindowPlay(const fw::Window::Settings& settings, const std::filesystem::path& contentFolder);

    // False once the player closed the window.
    bool frame(GameSession& session);
    fw::Window& window() { return window_; }
    fw::WindowEvents& events() { return events_; }
    fw::Renderer& renderer() { return renderer_; }

private:
    double measuredFrame();
    void paceToRefresh() const;

    fw::Window window_;
    fw::WindowEvents events_{window_};
    fw::Renderer renderer_;  // after the window: it needs the window's GL context
    std::uint64_t lastCounter_ = 0;
};
