/*
 * While allowSwipe is set, each Update runs one reader, for the first touch or for the left mouse
 * button. Both keep the press position in a member, since press and release usually fall in
 * different frames, and on release leave a unit vector in currentSwipe. From there recognise
 * decides whether it is vertical and calls DiveUp or DiveDown on the player's movement component.
 */
#include "race/swipe_manager.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/world/world.h"
#include "race/player_way_point_manager.h"

namespace {

constexpr int kSwipeButton = 0;

// A press that did not move has no direction.
glm::vec2 normalised(glm::vec2 v) {
    const float length = glm::length(v);
    // The zero vector returned for a tiny move also fails the y test in vertical, so a plain click
    // is no swipe.
    return length > 1e-5f ? v / length : glm::vec2(0.0f);
}

bool vertical(glm::vec2 unit) {
    // For a unit vector |x| is the sine of the angle from the vertical. A move of (30, 40) becomes
    // (0.6, 0.8) and fails; (20, 40) becomes about (0.45, 0.89) and passes.
    return std::abs(unit.x) < SwipeManager::kVerticalSlack && unit.y != 0.0f;
}

}  // namespace

void SwipeManager::describe(fw::Registry<SwipeManager>& r) {
    r.purpose(
        "Reads vertical swipes (touch on phones, the left mouse button on desktops) and makes the player's "
        "beast climb or dive.");
    r.field("firstPressPos", &SwipeManager::firstPressPos);
    r.field("secondPressPos", &SwipeManager::secondPressPos);
    r.field("currentSwipe", &SwipeManager::currentSwipe);
    r.field("player", &SwipeManager::player);
    r.field("mobileControls", &SwipeManager::mobileControls);
    r.field("allowSwipe", &SwipeManager::allowSwipe);
    r.field("swipesHelpers", &SwipeManager::swipesHelpers);
    r.operation("Swipe", &SwipeManager::Swipe);
    r.operation("Drag", &SwipeManager::Drag);
}

void SwipeManager::Update() {
    if (!allowSwipe) return;
    if (mobileControls) {
        Swipe();
    } else {
        Drag();
    }
}

void SwipeManager::Swipe() {
    const fw::Input& input = world().input();
    if (input.touchCount() == 0) return;
    const fw::Touch& touch = input.getTouch(0);
    if (touch.phase == fw::TouchPhase::Began) firstPressPos = touch.position;
    if (touch.phase != fw::TouchPhase::Ended) return;
    secondPressPos = touch.position;
    currentSwipe = secondPressPos - firstPressPos;
    // Tested in pixels, before normalising makes the length 1; a move of exactly 20 is still too
    // short.
    if (glm::length(currentSwipe) <= kMinimumTouchSwipe) return;
    currentSwipe = normalised(currentSwipe);
    recognise(true);
}

void SwipeManager::Drag() {
    const fw::Input& input = world().input();
    if (input.getMouseButtonDown(kSwipeButton)) firstPressPos = input.mousePosition();
    if (!input.getMouseButtonUp(kSwipeButton)) return;
    secondPressPos = input.mousePosition();
    currentSwipe = normalised(secondPressPos - firstPressPos);
    recognise(false);
}

bool SwipeManager::countsAsSwipe(glm::vec2 moved, bool touch) {
    if (touch && glm::length(moved) <= kMinimumTouchSwipe) return false;
    return vertical(normalised(moved));
}

void SwipeManager::recognise(bool logged) {
    if (!vertical(currentSwipe)) return;
    const bool up = currentSwipe.y > 0.0f;
    if (logged) world().log().info(up ? "up swipe" : "down swipe");
    hideHelpers();
    world().audio().playCue("swipe");
    // By now the helpers are hidden and the cue has played, so a vertical swipe has those effects
    // even without a beast to steer.
    const fw::GameObject* beast = player.get();
    PlayerWayPointManager* movement = beast ? beast->getComponent<PlayerWayPointManager>() : nullptr;
    if (!movement) return;
    if (up) {
        movement->DiveUp();
    } else {
        movement->DiveDown();
    }
}

void SwipeManager::hideHelpers() const {
    for (std::size_t i = 0; i < swipesHelpers.size() && i < 2; ++i) {
        if (fw::GameObject* helper = swipesHelpers[i].get()) helper->SetActive(false);
    }
}
