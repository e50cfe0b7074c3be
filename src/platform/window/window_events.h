#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input.h"

union SDL_Event;

namespace fw {

class Window;

// Feeds a window's events into a world's input once a frame: the mouse as the mouse and as touch 0
// (down, move, up become its phases), real fingers as touches 1 and up, the keys the game reads, and
// positions on the 1280×720 reference screen. F11 toggles fullscreen; closing the window asks to quit.
//
// Each finger shows one phase a frame; a finger that goes down and up between two frames begins in
// the first and ends in the next, as the headless runner's taps do.
class WindowEvents {
public:
    explicit WindowEvents(Window& window) : window_(window) {}

    // Takes every waiting event and feeds the frame's input; call before each frame.
    void pump(Input& input);
    // Feeds one event (tests push events through SDL's queue and pump; this is what pump calls).
    void handle(const SDL_Event& event, Input& input);
    bool quitRequested() const { return quit_; }

private:
    struct Finger {
        std::int64_t sdlId = 0;
        int fingerId = 0;
        glm::vec2 position{0.0f};
        bool began = false;  // not yet shown
        bool moved = false;
        bool ended = false;
        bool shownEnded = false;
    };

    glm::vec2 toReference(glm::vec2 windowPoint) const;
    void fingerDown(std::int64_t sdlId, int fingerId, glm::vec2 position);
    void fingerMoved(std::int64_t sdlId, glm::vec2 position);
    void fingerUp(std::int64_t sdlId, glm::vec2 position);
    Finger* finger(std::int64_t sdlId);
    void feedTouches(Input& input);
    static std::optional<KeyCode> gameKey(int sdlKey);

    static constexpr std::int64_t kMouseFinger = -1;
    Window& window_;
    std::vector<Finger> fingers_;
    bool quit_ = false;
    int lastFingerId_ = 0;  // real fingers are touches 1 and up
};

}  // namespace fw
