#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bundled_content.h"
#include "game_session.h"
#include "game_types.h"
#include "mesa_kept_loaded.h"
#include "platform/content/content_library.h"
#include "platform/render/renderer.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/screen_layout.h"
#include "platform/window/window.h"
#include "platform/window/window_events.h"
#include "platform/world/world.h"

namespace window_test {

// The bundled content, read once for all tests.
inline const fw::ContentLibrary& bundledContent() {
    static const std::unique_ptr<fw::ContentLibrary> content = [] {
        const char* dir = std::getenv("FINWHIRL_CONTENT");
        return fw::ContentLibrary::load(dir ? dir : BundledContent::folder(), gameTypes());
    }();
    return *content;
}

// The pixels of a picture's rectangle (from its top left, to excluded) that match.
inline int countPixels(const fw::Picture& picture, glm::ivec2 from, glm::ivec2 to,
                       const std::function<bool(glm::vec4)>& match) {
    int count = 0;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x) count += match(picture.at({x, y})) ? 1 : 0;
    return count;
}

inline bool bright(glm::vec4 color) {
    return color.r > 0.85f && color.g > 0.85f && color.b > 0.85f;
}

// A game on fresh settings (in memory unless given) with an off-screen window (SDL's "offscreen" driver, EGL
// on llvmpipe) to draw it into and feed SDL events from.
class OffscreenGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit OffscreenGame(glm::ivec2 size = {1280, 720},
                           std::unique_ptr<fw::SettingsStore> settings = fw::SettingsStore::inMemory())
        : session_(bundledContent(), std::move(settings), 60.0f),
          window_(settingsFor(size)),
          renderer_(bundledContent().directory()) {}

    fw::World& world() { return session_.world(); }
    GameSession& session() { return session_; }
    fw::Window& window() { return window_; }
    fw::Renderer& renderer() { return renderer_; }

    void enter(const std::string& scene) {
        const auto problem = session_.enter(scene);
        ASSERT_FALSE(problem) << *problem;
    }
    // Frames until the condition holds; false after the given seconds of run without it.
    bool runUntil(const std::function<bool()>& condition, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (condition()) return true;
            frame_();
        }
        return condition();
    }
    void run(double seconds) {
        runUntil([] { return false; }, seconds);
    }
    // One frame with the SDL events waiting in the queue fed first.
    void frameWithEvents() {
        events_.pump(world().input());
        frame_();
    }
    bool shown(const std::string& path) {
        const fw::GameObject* object = world().findPath(path);
        return object && object->activeInHierarchy();
    }
    // Starts the race: waits for the start pop-up and presses its Go.
    void closeStartPopUp() {
        ASSERT_TRUE(runUntil([&] { return shown("Popups/StartPanel/Go"); }, 10.0));
        run(1.5);
        ASSERT_TRUE(pressButton("Popups/StartPanel/Go"));
    }
    bool pressButton(const std::string& path);

    fw::Picture draw() {
        renderer_.draw(world(), window_.drawableSize());
        return renderer_.readPixels(window_.drawableSize());
    }
    // The picture's pixel under a point of the reference screen.
    glm::ivec2 pixelAt(glm::vec2 reference) const {
        const fw::ScreenFit fit = fw::ScreenFit::of(window_.drawableSize());
        const glm::vec2 fromBottom = reference * fit.scale + fit.offset;
        return {static_cast<int>(fromBottom.x), static_cast<int>(fit.window.y - fromBottom.y)};
    }
    // Where the layout puts an object, from the drawn elements of this frame.
    glm::vec4 layoutRect(const std::string& path);

    // An off-screen window of a size, for pictures of worlds built in code too.
    static fw::Window::Settings settingsFor(glm::ivec2 size) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        fw::Window::Settings settings;
        settings.size = size;
        settings.offscreen = true;
        settings.vsync = false;
        return settings;
    }

private:
    void frame_() { session_.step(); }

    GameSession session_;
    fw::Window window_;
    fw::WindowEvents events_{window_};
    fw::Renderer renderer_;
};

}  // namespace window_test
