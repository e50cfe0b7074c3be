#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

namespace fw {

enum class KeyCode {
    Escape,
    Q,
    W,
    M,
    Space,
    Return,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    S,
    D,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The input state of one frame. The window, the headless runner and tests feed events at any time;
// they take effect in the next frame's snapshot, so every component of a frame sees the same input.
class Input {
public:
    static constexpr int kMouseButtons = 3;

    bool getKey(KeyCode key) const { return keys_[index(key)].held; }
    bool getKeyDown(KeyCode key) const { return keys_[index(key)].down; }
    bool getKeyUp(KeyCode key) const { return keys_[index(key)].up; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }

    // Feeding side.
    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    void pressMouse(int button);
    void releaseMouse(int button);
    void moveMouse(glm::vec2 position) { pendingMouse_ = position; }
    void addTouch(const Touch& touch) { pendingTouches_.push_back(touch); }

    // Engine side: takes the snapshot at the start of a frame.
    void beginFrame();

private:
    struct Button {
        bool held = false;
        bool down = false;
        bool up = false;
        bool pendingHeld = false;
        bool pressedSinceSnapshot = false;
    };
    static std::size_t index(KeyCode key) { return static_cast<std::size_t>(key); }
    static void press(Button& button);
    static void release(Button& button);
    static void snapshot(Button& button);

    std::array<Button, static_cast<std::size_t>(KeyCode::Count)> keys_{};
    std::array<Button, kMouseButtons> mouse_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 pendingMouse_{0.0f};
    std::vector<Touch> touches_;
    std::vector<Touch> pendingTouches_;
};

}  // namespace fw
