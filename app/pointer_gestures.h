#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace fw {
class Input;
}

// Taps and swipes fed into a world's input as a finger and the mouse would make them: the press lands
// in the next frame, the lift one frame later. Touch-reading and mouse-reading code both see them.
class PointerGestures {
public:
    explicit PointerGestures(fw::Input& input) : input_(input) {}

    void tap(glm::vec2 point);
    void swipe(glm::vec2 from, glm::vec2 to);
    // Feeds the lifts of the gestures begun before the last frame; call before every frame.
    void beforeFrame();
    bool idle() const { return lifts_.empty(); }

private:
    fw::Input& input_;
    std::vector<std::function<void()>> lifts_;
};
