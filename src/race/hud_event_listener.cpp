#include "race/hud_event_listener.h"

#include "levelflow/interaction_game_manager.h"
#include "platform/world/world.h"
#include "race/boost_manager.h"
#include "race/multiple_players_controller.h"
#include "race/swipe_manager.h"
#include "race/tap_player_controller.h"

void HUDEventListener::describe(fw::Registry<HUDEventListener>& r) {
    r.purpose(
        "The race HUD: turns the two tap buttons (and, on desktops, the keys Q and W) into strictly "
        "alternating taps on the player's beast, starting with the right one, and keeps the swipe detector "
        "pointed at the beast.");
    using H = HUDEventListener;
    r.field("mobileControls", &H::mobileControls);
    r.field("swipeManager", &H::swipeManager);
    r.field("boostM", &H::boostM);
    r.field("player", &H::player);
    r.field("right", &H::right);
    r.operation("OnRightTap", &H::OnRightTap);
    r.operation("OnLeftTap", &H::OnLeftTap);
    r.operation("OnClickStaminaBoost", &H::OnClickStaminaBoost);
    r.operation("OnClickJumpStart", &H::OnClickJumpStart);
    r.operation("AllowSwipe", &H::AllowSwipe);
}

void HUDEventListener::Start() {
    if (SwipeManager* detector = getComponent<SwipeManager>()) swipeManager = detector;
    if (BoostManager* boost = getComponent<BoostManager>()) boostM = boost;
    if (MultiplePlayersController* beasts = MultiplePlayersController::ofGameManager())
        player = beasts->getCurrentPlayer();
    if (SwipeManager* detector = swipeManager.get()) detector->player = player;
    AllowSwipe();
}

void HUDEventListener::Update() {
    if (mobileControls) return;
    AllowSwipe();
    const fw::Input& input = world().input();
    if (input.getKeyDown(fw::KeyCode::Q) && !right) tap(true);
    if (input.getKeyDown(fw::KeyCode::W) && right) tap(false);
}

void HUDEventListener::OnRightTap() {
    setSwipeAllowed(false);
    if (right) tap(false);
    setSwipeAllowed(true);
}

void HUDEventListener::OnLeftTap() {
    setSwipeAllowed(false);
    if (!right) tap(true);
    setSwipeAllowed(true);
}

void HUDEventListener::tap(bool nextRight) {
    if (TapPlayerController* taps = tapsOfPlayer()) taps->MovePlayer();
    right = nextRight;
}

TapPlayerController* HUDEventListener::tapsOfPlayer() {
    if (!(tappedBeast_ == player)) {
        tappedBeast_ = player;
        const fw::GameObject* beast = player.get();
        taps_ = beast ? beast->getComponent<TapPlayerController>() : nullptr;
    }
    return taps_.get();
}

void HUDEventListener::OnClickStaminaBoost() {
    if (BoostManager* boost = boostM.get()) boost->StartStaminaBoost();
}

void HUDEventListener::OnClickJumpStart(fw::Ref<fw::Image> button) {
    if (fw::Image* pressed = button.get()) pressed->gameObject().SetActive(false);
}

void HUDEventListener::AllowSwipe() {
    setSwipeAllowed(true);
}

void HUDEventListener::setSwipeAllowed(bool allowed) const {
    if (SwipeManager* detector = swipeManager.get()) detector->allowSwipe = allowed;
}
