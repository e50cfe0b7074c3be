#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/operation_binding.h"

namespace fw {

// A pressable control. A press invokes its bound operations in order (authored in content as
// component operations on other objects) and then any listeners added in code. Pointers press it
// through the world's pointer dispatcher: down and up on it while it is the topmost pressable button.
class Button final : public Behaviour<Button, "Button"> {
public:
    std::vector<OperationBinding> onClick;
    bool interactable = true;
    glm::vec4 screenRect{0.0f};  // x, y, width, height in screen pixels; no size: not hit by pointers

    // Presses the button as a player would; does nothing while it cannot be pressed.
    bool press();
    bool pressable() const { return interactable && isActiveAndEnabled(); }
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    bool contains(glm::vec2 point) const;
    // A pointer went down on it and is still over it.
    bool heldDown() const;
    // Shows it pressed for a moment of real time, as when a key that stands for it is pressed.
    void light();
    // Held down or lit: drawn pressed.
    bool lookPressed() const;
    static constexpr float kLitSeconds = 0.12f;

    static void describe(Registry<Button>& r);

private:
    std::vector<std::function<void()>> listeners_;
    float litUntil_ = -1.0f;  // in unscaled time
};

}  // namespace fw
