/*
 * Brings up SDL, its font and image libraries and an OpenGL ES 3.0 context in one constructor, and
 * takes them down in the destructor. The steps build on each other, so a failure that throws first
 * undoes by hand what was already started. The other methods here ask SDL or OpenGL about the
 * window and context the constructor left behind.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/render/gl_api.h"
#include "platform/window/video_drivers.h"

namespace fw {

namespace {

std::string sdlFailure(const std::string& what) {
    return what + ": " + SDL_GetError();
}

}  // namespace

Window::Window(const Settings& settings) : offscreen_(settings.offscreen) {
    // The hint has to be in place before the video subsystem starts, which is when SDL picks its
    // driver.
    if (const auto drivers = VideoDrivers::forWindow(settings.offscreen, SDL_getenv))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers->c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError(sdlFailure("cannot start SDL's video"));
    // Without a display SDL falls back on its window-less drivers, and nobody would see the game;
    // unless one was asked for by name (SDL_VIDEODRIVER), as tests do.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool windowless = driver == "offscreen" || driver == "dummy";
    if (!settings.offscreen && windowless && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError("no display to open a window on (SDL found only its \"" + driver + "\" driver)");
    }
    if (TTF_Init() != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError(sdlFailure("cannot start SDL_ttf"));
    }
    IMG_Init(IMG_INIT_PNG);
    // SDL reads these attributes when it creates the window and the context, so they are set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.offscreen) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.size.x, settings.size.y, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!window_ || !context_) {
        // The text is taken before the cleanup, whose SDL calls could replace the error. The
        // destructor does not run when a constructor throws, so everything is released here.
        const std::string failure = sdlFailure("cannot open an OpenGL ES 3.0 window");
        if (window_) SDL_DestroyWindow(window_);
        IMG_Quit();
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError(failure);
    }
    // Zero means the interval was accepted; it applies to the current context, which creating one
    // has just made current.
    vsynced_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsynced_) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    // A failed query or a rate of 0, SDL's value for unknown, leaves the default of 60.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    if (settings.fullscreen) toggleFullscreen();
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    IMG_Quit();
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::size() const {
    glm::ivec2 size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

// In pixels, which can outnumber the window's units: at a display scale of 2, 1280×720 becomes
// 2560×1440.
glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

void Window::present() {
    SDL_GL_SwapWindow(window_);
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

unsigned Window::id() const {
    return SDL_GetWindowID(window_);
}

std::string Window::glVersion() const {
    // glGetString gives null when it fails, and a std::string must not be built from null.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
}

}  // namespace fw
