/*
 * Taps arrive at stroke, which raises the speed of the movement component on the same object or,
 * with stamina below zero, pays stamina back instead. Separately, Update casts a ray ahead and
 * sets the hints from the tag of what it meets. Collisions with tagged obstacles start the
 * HitSequence coroutine, and the hitted flag turns further collisions away while it runs. Start
 * must come before the first tap, because stroke refuses while the references it fills are empty.
 */
#include "race/tap_player_controller.h"

#include <array>
#include <string_view>

#include "levelflow/interaction_game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/camera/camera_shake.h"
#include "platform/core/scene_switches.h"
#include "platform/physics/physics_world.h"
#include "platform/render/bubbles.h"
#include "platform/ui/image.h"
#include "platform/world/world.h"
#include "race/player_status.h"
#include "race/player_way_point_manager.h"
#include "race/tail_beat.h"

using fw::setActive;

namespace {

constexpr const char* kTapMoveParameter = "move";
constexpr float kEffectFadeSeconds = 2.0f;
constexpr std::array<std::string_view, 4> kHitTags = {"Up", "Down", "AI", "Terrain"};

// Contacts with objects that carry none of the tags cost nothing.
bool countsAsHit(const fw::GameObject& obstacle) {
    for (std::string_view tag : kHitTags)
        if (obstacle.CompareTag(tag)) return true;
    return false;
}

}  // namespace

void TapPlayerController::describe(fw::Registry<TapPlayerController>& r) {
    r.purpose(
        "Turns accepted taps into speed for the player's beast, shows the go-up / go-down hints before the "
        "obstacles ahead, and plays the hit effect when the beast runs into something; the fourth hit of a "
        "race fails it.");
    using T = TapPlayerController;
    r.tags(kHitTags);
    r.field("layer", &T::layer);
    r.field("info", &T::info);
    r.field("anim", &T::anim);
    r.field("effect", &T::effect);
    r.field("controller", &T::controller);
    r.field("playerStats", &T::playerStats);
    r.field("wpManager", &T::wpManager);
    r.field("allowRun", &T::allowRun);
    r.field("hitted", &T::hitted);
    r.field("count", &T::count);
    r.operation("MovePlayer", &T::MovePlayer);
    r.operation("Move", &T::Move);
    r.operation("Stop", &T::Stop);
    r.operation("fadeOut", &T::fadeOut);
}

void TapPlayerController::Start() {
    controller = getComponent<fw::CharacterController>();
    playerStats = getComponent<PlayerStatus>();
    wpManager = getComponent<PlayerWayPointManager>();
    if (PlayerWayPointManager* movement = wpManager.get()) movement->signUpSwimAnimation(*this);
}

void TapPlayerController::OnDestroy() {
    // Undoes the sign-up made in Start, so that the follower does not keep an animation whose
    // object is gone.
    if (PlayerWayPointManager* movement = wpManager.get()) movement->withdrawSwimAnimation(*this);
}

// ---- Taps and the swim animation ----

void TapPlayerController::MovePlayer() {
    stroke();
}

bool TapPlayerController::stroke() {
    PlayerStatus* stats = playerStats.get();
    PlayerWayPointManager* movement = wpManager.get();
    if (!allowRun || !stats || !movement) return false;
    // A tap in this state only restores stamina: from -1.2 three taps give -0.7, -0.2 and 0.3, and
    // the fourth is the first that can add speed. Exactly zero already counts as enough.
    if (stats->stamina < 0.0f) {
        stats->stamina += kStaminaPerTap;
        return false;
    }
    if (movement->turning) return false;
    // The cap is tested before adding, so the speed can end above it: 14.5 becomes 15.6, and the
    // next tap adds nothing yet is still accepted.
    if (movement->speed < kTapSpeedCap) movement->speed += kTapSpeed;
    // Only an accepted stroke shows on the beast; a refused tap is heard as refused and seen as nothing.
    if (TailBeat* tail = getComponent<TailBeat>()) tail->beat();
    if (fw::Bubbles* bubbles = getComponent<fw::Bubbles>()) bubbles->burst();
    return true;
}

bool TapPlayerController::Move() {
    fw::Animator* animator = anim.get();
    if (!animator) return false;
    animator->SetBool(kTapMoveParameter, true);
    return animator->GetBool(kTapMoveParameter);
}

void TapPlayerController::Stop() {
    // Looked up on the object rather than through wpManager, so stopping does not depend on Start
    // having run.
    if (PlayerWayPointManager* movement = getComponent<PlayerWayPointManager>()) movement->setEnabled(false);
    if (fw::Animator* animator = anim.get()) animator->SetBool(kTapMoveParameter, false);
}

// ---- Look-ahead hints ----

// Without a hit the hints keep whatever they showed. A course without obstacles on the ray's layers is
// not looked along: the beast's pose is not even read.
void TapPlayerController::Update() {
    // Cleared before the early returns, so a frame without a hit does not report the obstacle of
    // an earlier frame.
    obstacleAhead_ = false;
    fw::PhysicsWorld& physics = world().physics();
    if (!physics.raysMayMeet(layer)) return;
    fw::RaycastHit hit;
    if (!physics.Raycast(transform().position(), transform().forward(), kLookAhead, layer, &hit)) return;
    const fw::GameObject& obstacle = hit.gameObject();
    const bool up = obstacle.CompareTag("Up");
    const bool down = obstacle.CompareTag("Down");
    obstacleAhead_ = up || down;
    // An object on the ray's layers with neither tag gets here with both values false, which hides
    // both hints.
    showHints(up, down);
}

void TapPlayerController::showHints(bool up, bool down) const {
    if (info.size() > 0) setActive(info[0], up);
    if (info.size() > 1) setActive(info[1], down);
}

// ---- Hits ----

void TapPlayerController::OnControllerColliderHit(const fw::ControllerColliderHit& hit) {
    if (hitted || !hit.collider || !countsAsHit(hit.gameObject())) return;
    // One second of shaking is followed by the two-second fade, so the next hit can count about
    // three seconds after this one.
    fadeOut(1.0f);
}

void TapPlayerController::fadeOut(float wait) {
    StartCoroutine(HitSequence(wait));
}

fw::Routine TapPlayerController::HitSequence(float wait) {
    // Set ahead of the first wait, because a beast that stays in contact with an obstacle may
    // report the collision again and would lose several hits at once.
    hitted = true;
    ++count;
    world().audio().playCue("hit");
    // The count already includes this hit, so hits 1 to 3 play the effect and the 4th ends the
    // race.
    if (count >= kHitsToFail) {
        // hitted stays set: the race is lost and no later hit counts.
        showEffect(false);
        if (InteractionGameManager* manager = InteractionGameManager::instance.get()) {
            manager->ShowLossReason(kLossReason);
            manager->ShowFailedPopUp();
        }
        co_await fw::next_frame();
        co_return;
    }
    showEffect(true);
    shakeCamera(true);
    co_await fw::wait_seconds(wait);
    shakeCamera(false);
    if (const fw::GameObject* overlay = effect.get()) {
        if (fw::Image* image = overlay->getComponent<fw::Image>())
            image->CrossFadeAlpha(0.0f, kEffectFadeSeconds, true);
    }
    // Waits as long as the fade lasts, so the overlay is not switched off halfway; hitted is
    // released last, when the effect is ready to be shown again.
    co_await fw::wait_seconds(kEffectFadeSeconds);
    showEffect(false);
    hitted = false;
}

// The previous effect faded the overlay out, so it comes back fully opaque.
void TapPlayerController::showEffect(bool shown) const {
    fw::GameObject* overlay = effect.get();
    if (!overlay) return;
    overlay->SetActive(shown);
    if (!shown) return;
    if (fw::Image* image = overlay->getComponent<fw::Image>()) image->CrossFadeAlpha(1.0f, 0.0f, true);
}

void TapPlayerController::shakeCamera(bool shaking) const {
    // The shake sits on the game manager's player camera; with the manager, camera or shake
    // component absent, the hit goes on without it.
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    const fw::GameObject* camera = manager ? manager->playerCamera.get() : nullptr;
    if (!camera) return;
    if (fw::CameraShake* shake = camera->getComponent<fw::CameraShake>()) shake->setEnabled(shaking);
}
