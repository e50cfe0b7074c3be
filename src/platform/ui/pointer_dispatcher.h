#pragma once

#include <memory_resource>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/ref.h"

namespace fw {

class Button;
class Input;
class World;

// Turns the frame's pointers (the mouse and every touch) into button presses as players know them: a
// pointer going down takes the topmost pressable button under it, and that button fires when the same
// pointer comes up while it is still the topmost pressable button there. A button fires at most once
// a frame, so the mouse and a touch made by one tap press it once. While a full-screen ad is on
// screen the pointers go to it (see AdOverlay) and reach no button.
class PointerDispatcher {
public:
    // Room for a hand's fingers and the mouse, so the first presses of a race do not grow the list.
    explicit PointerDispatcher(World& world) : world_(world) { pointers_.reserve(kUsualPointers); }

    // Once a frame, after the input snapshot and before Update.
    void dispatch();
    // A pointer went down on the button and is still over it: drawn pressed.
    bool heldDown(const Button& button) const;

private:
    static constexpr int kMousePointer = -1;
    static constexpr std::size_t kUsualPointers = 6;
    struct Pointer {
        int id = 0;
        Ref<Button> taken;
        glm::vec2 position{0.0f};
    };

    void coverAd(const Input& input);
    void goDown(int id, glm::vec2 position);
    void move(int id, glm::vec2 position);
    using FiredButtons = std::pmr::vector<Button*>;
    void comeUp(int id, glm::vec2 position, bool fire, FiredButtons& fired);
    Pointer* find(int id);

    World& world_;
    std::vector<Pointer> pointers_;
};

}  // namespace fw
