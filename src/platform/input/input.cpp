#include "platform/input/input.h"

namespace fw {

bool Input::getMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[static_cast<std::size_t>(button)].held;
}
bool Input::getMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[static_cast<std::size_t>(button)].down;
}
bool Input::getMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[static_cast<std::size_t>(button)].up;
}

void Input::pressKey(KeyCode key) {
    press(keys_[index(key)]);
}
void Input::releaseKey(KeyCode key) {
    release(keys_[index(key)]);
}

void Input::pressMouse(int button) {
    if (button >= 0 && button < kMouseButtons) press(mouse_[static_cast<std::size_t>(button)]);
}
void Input::releaseMouse(int button) {
    if (button >= 0 && button < kMouseButtons) release(mouse_[static_cast<std::size_t>(button)]);
}

void Input::press(Button& button) {
    button.pendingHeld = true;
    button.pressedSinceSnapshot = true;
}

void Input::release(Button& button) {
    button.pendingHeld = false;
}

// A press and release fed between two frames still shows as one frame held, then released.
void Input::snapshot(Button& button) {
    const bool held = button.pendingHeld || button.pressedSinceSnapshot;
    button.down = held && !button.held;
    button.up = button.held && !held;
    button.held = held;
    button.pressedSinceSnapshot = false;
}

void Input::beginFrame() {
    for (Button& key : keys_) snapshot(key);
    for (Button& button : mouse_) snapshot(button);
    mousePosition_ = pendingMouse_;
    // Swapped, not moved: both buffers are kept, so touch frames allocate nothing once warmed up.
    touches_.swap(pendingTouches_);
    pendingTouches_.clear();
}

}  // namespace fw
