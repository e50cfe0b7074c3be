#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"

// Reads vertical swipes (touch on phones, the left mouse button on desktops) and makes the player's
// beast climb or dive. A swipe counts as vertical within 30 degrees of straight up or down.
class SwipeManager : public fw::Behaviour<SwipeManager, "SwipeManager"> {
public:
    static constexpr float kMinimumTouchSwipe = 20.0f;  // pixels; shorter touch swipes are ignored
    static constexpr float kVerticalSlack = 0.5f;       // |x| of the unit swipe must stay below it

    glm::vec2 firstPressPos{0.0f};
    glm::vec2 secondPressPos{0.0f};
    glm::vec2 currentSwipe{0.0f};
    fw::Ref<fw::GameObject> player;
    bool mobileControls = false;
    bool allowSwipe = false;
    std::vector<fw::Ref<fw::GameObject>> swipesHelpers;

    void Update() override;

    void Swipe();
    void Drag();

    // Whether a press that moved this far counts as a swipe: vertical, and for a touch longer than the
    // minimum (the mouse has none).
    static bool countsAsSwipe(glm::vec2 moved, bool touch);

    static void describe(fw::Registry<SwipeManager>& r);

private:
    // Acts on a finished press; `logged` writes the direction to the log as the touch variant does.
    void recognise(bool logged);
    void hideHelpers() const;
};
