/*
 * Buttons and keys meet in tap, which asks the beast for a stroke, plays a cue and passes the
 * turn; a press out of turn goes to refuse and leaves the turn alone. Start links the detector,
 * the boost and the player, and the other methods read those fields, skipping what is null. Update
 * watches for early swipes on every platform, then polls the keys unless mobileControls is set.
 */
#include "race/hud_event_listener.h"

#include "levelflow/interaction_game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_switches.h"
#include "platform/world/world.h"
#include "race/boost_manager.h"
#include "race/multiple_players_controller.h"
#include "race/swipe_manager.h"
#include "race/tap_player_controller.h"

void HUDEventListener::describe(fw::Registry<HUDEventListener>& r) {
    using H = HUDEventListener;
    r.field("mobileControls", &H::mobileControls);
    r.field("swipeManager", &H::swipeManager);
    r.field("boostM", &H::boostM);
    r.field("player", &H::player);
    r.field("right", &H::right);
    r.field("tooEarly", &H::tooEarly);
    r.field("leftButton", &H::leftButton);
    r.field("rightButton", &H::rightButton);
    r.operation("OnRightTap", &H::OnRightTap);
    r.operation("OnLeftTap", &H::OnLeftTap);
    r.operation("OnClickStaminaBoost", &H::OnClickStaminaBoost);
    r.operation("OnClickJumpStart", &H::OnClickJumpStart);
    r.operation("AllowSwipe", &H::AllowSwipe);
}

void HUDEventListener::Start() {
    // A component found on this object replaces the one already in the field; otherwise the field
    // is kept.
    if (SwipeManager* detector = getComponent<SwipeManager>()) swipeManager = detector;
    if (BoostManager* boost = getComponent<BoostManager>()) boostM = boost;
    if (MultiplePlayersController* beasts = MultiplePlayersController::ofGameManager())
        player = beasts->getCurrentPlayer();
    // Comes after the player lookup, so the detector gets the beast that lookup may just have put
    // in place.
    if (SwipeManager* detector = swipeManager.get()) detector->player = player;
    AllowSwipe();
}

namespace {
constexpr int kLeftButton = 0;
constexpr float kTooEarlySeconds = 1.5f;
}  // namespace

void HUDEventListener::Update() {
    noticeEarlySwipe();
    if (mobileControls) return;
    AllowSwipe();
    const fw::Input& input = world().input();
    if (input.getKeyDown(fw::KeyCode::Q)) key(true);
    if (input.getKeyDown(fw::KeyCode::W)) key(false);
}

void HUDEventListener::key(bool leftKey) {
    if (fw::Button* button = (leftKey ? leftButton : rightButton).get()) button->light();
    // With right true, Q compares equal and is refused, while W differs and taps; that tap sets
    // right to false, and then only Q is accepted.
    if (leftKey != right)
        tap(leftKey);
    else
        refuse();
}

void HUDEventListener::OnRightTap() {
    // Swipes are off while the tap is handled and on again at the end, accepted or not. A return
    // in between would leave them off, as Update does not restore them under mobileControls.
    setSwipeAllowed(false);
    if (right)
        tap(false);
    else
        refuse();
    setSwipeAllowed(true);
}

void HUDEventListener::OnLeftTap() {
    setSwipeAllowed(false);
    if (!right)
        tap(true);
    else
        refuse();
    setSwipeAllowed(true);
}

void HUDEventListener::tap(bool nextRight) {
    TapPlayerController* taps = tapsOfPlayer();
    // The cue names the side just tapped, the opposite of the side that comes next: nextRight true
    // means the left one was pressed.
    if (taps && taps->stroke())
        world().audio().playCue(nextRight ? "stroke_left" : "stroke_right");
    else
        refuse();
    // The turn passes even when the beast refuses the stroke or there is none, unlike a press out
    // of turn.
    right = nextRight;
}

void HUDEventListener::refuse() const {
    world().audio().playCue("tap_refused");
}

TapPlayerController* HUDEventListener::tapsOfPlayer() {
    // A null result is remembered too: a controller added later to the same beast is not found
    // until player changes.
    if (!(tappedBeast_ == player)) {
        tappedBeast_ = player;
        const fw::GameObject* beast = player.get();
        taps_ = beast ? beast->getComponent<TapPlayerController>() : nullptr;
    }
    return taps_.get();
}

// Every press is followed, so a swipe begun just before swipes went off is still measured from its start.
void HUDEventListener::noticeEarlySwipe() {
    const SwipeManager* detector = swipeManager.get();
    if (!detector) return;
    // Uses the detector's own mobileControls, not this object's, so the press is read from the
    // same kind of input that countsAsSwipe then judges.
    const std::optional<glm::vec2> moved = finishedPress(detector->mobileControls);
    // While the detector is on the press is its business, and no sign is shown.
    if (!moved || detector->isActiveAndEnabled() ||
        !SwipeManager::countsAsSwipe(*moved, detector->mobileControls))
        return;
    const TapPlayerController* taps = tapsOfPlayer();
    fw::Text* sign = tooEarly.get();
    if (!taps || !taps->obstacleAhead() || !sign) return;
    sign->gameObject().SetActive(true);
    StartCoroutine(HideTooEarly(++tooEarlyShown_));
}

std::optional<glm::vec2> HUDEventListener::finishedPress(bool touch) {
    const fw::Input& input = world().input();
    if (touch) {
        if (input.touchCount() == 0) return std::nullopt;
        const fw::Touch& first = input.getTouch(0);
        if (first.phase == fw::TouchPhase::Began) pressFrom_ = first.position;
        // A press from (100, 200) to (300, 210) gives (200, 10). A touch that ends in another
        // phase gives nothing.
        if (first.phase == fw::TouchPhase::Ended) return first.position - pressFrom_;
        return std::nullopt;
    }
    // Down is read before up, so a click that starts and ends within one frame is measured from
    // its own start and not from an older press.
    if (input.getMouseButtonDown(kLeftButton)) pressFrom_ = input.mousePosition();
    if (input.getMouseButtonUp(kLeftButton)) return input.mousePosition() - pressFrom_;
    return std::nullopt;
}

fw::Routine HUDEventListener::HideTooEarly(int shown) {
    co_await fw::wait_seconds(kTooEarlySeconds);
    // If the sign is shown at 0 s and again at 1 s, the first routine wakes at 1.5 s holding 1
    // while the count is 2 and leaves it; the second hides it at 2.5 s.
    if (shown == tooEarlyShown_) fw::setObjectActive(tooEarly, false);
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
