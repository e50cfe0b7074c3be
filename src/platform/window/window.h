#pragma once

#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace fw {

// What cannot be opened: SDL's or the driver's own words.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A desktop window (or, off-screen, a window-less surface on SDL's "offscreen" driver) with an OpenGL
// ES 3.0 context current on the calling thread. One is open at a time.
class Window {
public:
    struct Settings {
        std::string title = "Finwhirl";
        glm::ivec2 size{1280, 720};
        bool offscreen = false;  // no display needed: EGL on the software rasteriser
        bool fullscreen = false;
        bool vsync = true;  // frames follow the display's refresh
    };

    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 size() const;  // in the units of mouse and touch positions
    glm::ivec2 drawableSize() const;
    void present();
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    bool offscreen() const { return offscreen_; }
    // Whether presenting waits for the display's refresh; when it cannot, the caller paces frames.
    bool vsynced() const { return vsynced_; }
    int refreshRate() const { return refreshRate_; }  // frames a second of the display
    unsigned id() const;
    // The GL version string of the context, for the log.
    std::string glVersion() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    bool vsynced_ = false;
    int refreshRate_ = 60;
};

}  // namespace fw
