#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/ref.h"

namespace fw {

class Button;
class World;

// Turns the frame's pointers (the mouse and every touch) into button presses as players know them: a
// pointer going down takes the topmost pressable button under it, and that button fires when the same
// pointer comes up while it is still the topmost pressable button there. A button fires at most once
// a frame, so the mouse and a touch made by one tap press it once.
class PointerDispatcher {
public:
    explicit PointerDispatcher(World& world) : world_(world) {}

    // Once a frame, after the input snapshot and before Update.
    void dispatch();
    // A pointer went down on the button and is still over it: drawn pressed.
    bool heldDown(const Button& button) const;

private:
    static constexpr int kMousePointer = -1;
    struct Pointer {
        int id = 0;
        Ref<Button> taken;
        glm::vec2 position{0.0f};
    };

    void goDown(int id, glm::vec2 position);
    void move(int id, glm::vec2 position);
    void comeUp(int id, glm::vec2 position, bool fire, std::vector<Button*>& fired);
    Pointer* find(int id);

    World& world_;
    std::vector<Pointer> pointers_;
};

}  // namespace fw
