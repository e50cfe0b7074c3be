#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/routine/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class BoostManager;
class SwipeManager;
class TapPlayerController;

// The race HUD: turns the two tap buttons (and, on desktops, the keys Q and W) into strictly
// alternating taps on the player's beast, starting with the right one, and keeps the swipe detector
// pointed at the beast. A swipe made while swipes are still off, with an obstacle already in sight,
// is answered by a sign that it came too early.
class HUDEventListener : public fw::Behaviour<HUDEventListener, "HUDEventListener"> {
public:
    bool mobileControls = false;
    fw::Ref<SwipeManager> swipeManager;
    fw::Ref<BoostManager> boostM;
    fw::Ref<fw::GameObject> player;
    bool right = true;                // the next accepted tap comes from the right button (or W)
    fw::Ref<fw::Text> tooEarly;       // the sign, shown for a moment
    fw::Ref<fw::Button> leftButton;   // lit when Q is pressed
    fw::Ref<fw::Button> rightButton;  // lit when W is pressed

    void Start() override;
    void Update() override;

    void OnRightTap();
    void OnLeftTap();
    void OnClickStaminaBoost();
    void OnClickJumpStart(fw::Ref<fw::Image> button);
    void AllowSwipe();

    static void describe(fw::Registry<HUDEventListener>& r);

private:
    // A tap on the side whose turn it is: moves the beast and hands the turn to the other side. A
    // stroke the beast takes and one it refuses sound apart, and so do the two sides.
    void tap(bool nextRight);
    void refuse() const;
    // Q or W: lights its button, then taps as that button would.
    void key(bool leftKey);
    void setSwipeAllowed(bool allowed) const;
    // The taps of the current player beast, looked up again only when the beast changes.
    TapPlayerController* tapsOfPlayer();
    void noticeEarlySwipe();
    // How far the first touch (or the left mouse button) moved, in the frame its press ended.
    std::optional<glm::vec2> finishedPress(bool touch);
    fw::Routine HideTooEarly(int shown);

    fw::Ref<fw::GameObject> tappedBeast_;
    fw::Ref<TapPlayerController> taps_;
    glm::vec2 pressFrom_{0.0f};
    int tooEarlyShown_ = 0;  // the sign hides only if no later swipe showed it again
};
