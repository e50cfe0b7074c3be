/*
 * Drives the player's beast in physics steps: each unpaused step advances it along the course,
 * lets its speed decay and then drains stamina according to what speed is left. Turn triggers set
 * the turning flag and switch the target. DiveUp and DiveDown do not move the beast itself; they
 * shift the waypoint it is heading for, and the beast follows.
 */
#include "race/player_way_point_manager.h"

#include "platform/audio/audio_system.h"
#include "platform/world/world.h"
#include "race/player_status.h"
#include "race/turn_points.h"

namespace {

constexpr float kDiveUpRange = 12.0f;  // above the target's height when first raised
constexpr float kDiveUpStep = 8.0f;
constexpr float kDiveDownRange = 8.0f;  // the lower limit moves down by this for every new target
constexpr float kDiveDownStep = 6.0f;
constexpr float kDiveDownFloor = -4.0f;

}  // namespace

void PlayerWayPointManager::describe(fw::Registry<PlayerWayPointManager>& r) {
    r.purpose("Moves the player's beast along its course every physics step.");
    describeCourse(r);
    r.field("playerStats", &PlayerWayPointManager::playerStats);
    r.field("turning", &PlayerWayPointManager::turning);
    r.field("previousPoint", &PlayerWayPointManager::previousPoint);
    r.field("upLimit", &PlayerWayPointManager::upLimit);
    r.field("downLimit", &PlayerWayPointManager::downLimit);
    r.operation("DiveUp", &PlayerWayPointManager::DiveUp);
    r.operation("DiveDown", &PlayerWayPointManager::DiveDown);
}

void PlayerWayPointManager::Start() {
    prepareCourse();
    playerStats = getComponent<PlayerStatus>();
}

void PlayerWayPointManager::FixedUpdate() {
    if (paused()) return;
    // The drain below sees the speed after decay: 14.005 drops to 13.995 here, so that step costs
    // no stamina.
    if (advance(world().time().deltaTime())) decaySpeed();
    drainStamina();
}

void PlayerWayPointManager::decaySpeed() {
    // The floor is tested before subtracting, so speed can settle just under it: 3.005 becomes
    // 2.995 and then stays.
    if (speed > kSpeedFloor) speed -= kSpeedDecay;
}

void PlayerWayPointManager::drainStamina() {
    if (speed < kDrainingSpeed) return;
    if (PlayerStatus* stats = playerStats.get()) stats->staminaDecrement();
}

void PlayerWayPointManager::OnTriggerEnter(fw::Collider& other) {
    fw::GameObject& trigger = other.gameObject();
    if (trigger.CompareTag("TurnStart")) {
        enterTurn(trigger);
    } else if (trigger.CompareTag("TurnEnd")) {
        turning = false;
        leaveTurn();
    }
}

void PlayerWayPointManager::enterTurn(fw::GameObject& trigger) {
    turning = true;
    changeTarget();
    if (TurnPoints* points = trigger.getComponent<TurnPoints>()) readTurn(*points);
}

void PlayerWayPointManager::DiveUp() {
    fw::GameObject* target = currentTarget.get();
    if (!target) return;
    const float height = target->transform.position().y;
    // The limit is fixed at the first raise of a target. Taking it from the current height on each
    // swipe would move it up along with the target and never stop the climb.
    if (previousPoint != target) {
        previousPoint = target;
        upLimit = height + kDiveUpRange;
    }
    // For a target first raised at height 2 the limit is 14. Swipes take it to 10 and then 18,
    // since the height is tested before the step, and the third is refused.
    if (height >= upLimit) return;
    setTargetHeight(height + kDiveUpStep);
    world().audio().playCue("leap");
}

void PlayerWayPointManager::DiveDown() {
    fw::GameObject* target = currentTarget.get();
    if (!target) return;
    const float height = target->transform.position().y;
    if (previousPoint != target) {
        previousPoint = target;
        // Unlike upLimit, this limit does not depend on the target's height. It starts at 0 and
        // sinks with each change of target seen here, to -8, then -16.
        downLimit -= kDiveDownRange;
    }
    // Both tests look at the height before the step, so a target at 1 may drop to -5, under the
    // floor of -4, and is then refused.
    if (height <= downLimit || height <= kDiveDownFloor) return;
    setTargetHeight(height - kDiveDownStep);
    world().audio().playCue("dive");
}

void PlayerWayPointManager::setTargetHeight(float height) {
    // The caller must have checked that currentTarget is set. Only the height changes, so the
    // waypoint keeps its place on the course.
    fw::Transform& target = currentTarget->transform;
    glm::vec3 position = target.position();
    position.y = height;
    target.setPosition(position);
}
