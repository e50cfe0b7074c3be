#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {

// The on-screen movement stick. A finger or the mouse that goes down inside its rectangle takes the
// stick and drags it; the direction is the pointer's offset from the rectangle's centre, as a
// fraction of `range`, at most 1 long (screen y grows upwards: up is forward). Hold() pushes it from
// code (the runner's scripts, the bot) until released; a held direction wins over a pointer.
class Joystick : public Behaviour<Joystick, "Joystick"> {
public:
    glm::vec4 screenRect{0.0f};  // x, y, width, height in screen pixels
    float range = 0.0f;          // pixels for a full push; 0: half the rectangle's width

    glm::vec2 direction() const;
    void Hold(float x, float y);  // (0, 0) lets go
    void Release();

    void OnDisable() override;
    void Update() override;
    static void describe(Registry<Joystick>& r);

private:
    bool contains(glm::vec2 point) const;
    glm::vec2 offsetOf(glm::vec2 point) const;
    void followPointer();

    std::optional<glm::vec2> held_;
    glm::vec2 dragged_{0.0f};
    std::optional<int> finger_;  // the touch that holds the stick; -1: the mouse
};

}  // namespace fw
