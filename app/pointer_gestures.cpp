#include "pointer_gestures.h"

#include "platform/input/input.h"

void PointerGestures::tap(glm::vec2 point) {
    input_.moveMouse(point);
    // Pressed and released before the snapshot: the button is down for one frame, up in the next.
    input_.pressMouse(0);
    input_.releaseMouse(0);
    input_.addTouch({0, point, fw::TouchPhase::Began});
    lifts_.push_back([&input = input_, point] { input.addTouch({0, point, fw::TouchPhase::Ended}); });
}

void PointerGestures::swipe(glm::vec2 from, glm::vec2 to) {
    input_.moveMouse(from);
    input_.pressMouse(0);
    input_.addTouch({0, from, fw::TouchPhase::Began});
    lifts_.push_back([&input = input_, to] {
        input.moveMouse(to);
        input.releaseMouse(0);
        input.addTouch({0, to, fw::TouchPhase::Ended});
    });
}

void PointerGestures::beforeFrame() {
    std::vector<std::function<void()>> due = std::move(lifts_);
    lifts_.clear();
    for (const auto& lift : due) lift();
}
