/*
 * Turns a pointer's drag or a push from code into a movement direction. Update() lets the mouse or
 * one touch claim the stick and writes its offset to dragged_, while Hold() writes held_, which
 * direction() prefers. The two are kept apart, so releasing a hold brings back the current drag.
 */
#include "platform/ui/joystick.h"

#include <glm/geometric.hpp>

#include "platform/world/world.h"

namespace fw {
namespace {

constexpr int kMouse = -1;

glm::vec2 withinUnitCircle(glm::vec2 v) {
    const float length = glm::length(v);
    // Shorter vectors pass unchanged, so a half push stays a half push and zero is never divided
    // by its length.
    return length > 1.0f ? v / length : v;
}

}  // namespace

void Joystick::describe(Registry<Joystick>& r) {
    r.purpose("The on-screen movement stick.");
    r.field("screenRect", &Joystick::screenRect);
    r.field("range", &Joystick::range);
    r.operation("Hold", &Joystick::Hold);
    r.operation("Release", &Joystick::Release);
}

glm::vec2 Joystick::direction() const {
    if (!isActiveAndEnabled()) return glm::vec2(0.0f);
    return held_ ? *held_ : dragged_;
}

void Joystick::Hold(float x, float y) {
    if (x == 0.0f && y == 0.0f) {
        held_.reset();
        return;
    }
    held_ = withinUnitCircle({x, y});
}

void Joystick::Release() {
    held_.reset();
}

void Joystick::OnDisable() {
    // Clears only the pointer's side: a push set by Hold() outlasts disabling and is read again
    // once enabled.
    finger_.reset();
    dragged_ = glm::vec2(0.0f);
}

bool Joystick::contains(glm::vec2 point) const {
    return screenRect.z > 0.0f && screenRect.w > 0.0f && point.x >= screenRect.x &&
           point.x < screenRect.x + screenRect.z && point.y >= screenRect.y &&
           point.y < screenRect.y + screenRect.w;
}

glm::vec2 Joystick::offsetOf(glm::vec2 point) const {
    const glm::vec2 centre{screenRect.x + screenRect.z * 0.5f, screenRect.y + screenRect.w * 0.5f};
    // With range 0 and a rectangle 200 pixels wide, 100 pixels is a full push: 50 right of the
    // centre gives (0.5, 0), and 150 gives (1, 0).
    const float full = range > 0.0f ? range : screenRect.z * 0.5f;
    return full > 0.0f ? withinUnitCircle((point - centre) / full) : glm::vec2(0.0f);
}

void Joystick::Update() {
    followPointer();
}

void Joystick::followPointer() {
    const Input& input = world().input();
    // A claim needs a press that begins inside the rectangle; after that the pointer may leave it
    // and still steer. A stick already held takes no second pointer.
    if (!finger_ && input.getMouseButtonDown(0) && contains(input.mousePosition())) finger_ = kMouse;
    for (int i = 0; !finger_ && i < input.touchCount(); ++i) {
        const Touch& touch = input.getTouch(i);
        if (touch.phase == TouchPhase::Began && contains(touch.position)) finger_ = touch.fingerId;
    }
    if (!finger_) return;
    if (*finger_ == kMouse) {
        dragged_ = input.getMouseButton(0) ? offsetOf(input.mousePosition()) : glm::vec2(0.0f);
        if (!input.getMouseButton(0)) finger_.reset();
        return;
    }
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& touch = input.getTouch(i);
        if (touch.fingerId != *finger_) continue;
        const bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        dragged_ = lifted ? glm::vec2(0.0f) : offsetOf(touch.position);
        if (lifted) finger_.reset();
    }
}

}  // namespace fw
