#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/image.h"

class BoostManager;
class SwipeManager;
class TapPlayerController;

// The race HUD: turns the two tap buttons (and, on desktops, the keys Q and W) into strictly
// alternating taps on the player's beast, starting with the right one, and keeps the swipe detector
// pointed at the beast.
class HUDEventListener : public fw::Behaviour<HUDEventListener, "HUDEventListener"> {
public:
    bool mobileControls = false;
    fw::Ref<SwipeManager> swipeManager;
    fw::Ref<BoostManager> boostM;
    fw::Ref<fw::GameObject> player;
    bool right = true;  // the next accepted tap comes from the right button (or W)

    void Start() override;
    void Update() override;

    void OnRightTap();
    void OnLeftTap();
    void OnClickStaminaBoost();
    void OnClickJumpStart(fw::Ref<fw::Image> button);
    void AllowSwipe();

    static void describe(fw::Registry<HUDEventListener>& r);

private:
    // An accepted tap: moves the beast and hands the turn to the other side.
    void tap(bool nextRight);
    void setSwipeAllowed(bool allowed) const;
    // The taps of the current player beast, looked up again only when the beast changes.
    TapPlayerController* tapsOfPlayer();

    fw::Ref<fw::GameObject> tappedBeast_;
    fw::Ref<TapPlayerController> taps_;
};
