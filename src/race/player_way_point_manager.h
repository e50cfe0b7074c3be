#pragma once

#include "platform/reflect/behaviour.h"
#include "race/course_follower.h"

class PlayerStatus;

// Moves the player's beast along its course every physics step. Taps raise `speed`, which decays by
// itself on straight segments; fast swimming drains the beast's stamina; swipes raise or lower the
// waypoint being approached.
class PlayerWayPointManager
    : public fw::Behaviour<PlayerWayPointManager, "PlayerWayPointManager", CourseFollower> {
public:
    static constexpr float kSpeedFloor = 3.0f;      // decay stops at the first value at or below it
    static constexpr float kSpeedDecay = 0.01f;     // per straight physics step
    static constexpr float kDrainingSpeed = 14.0f;  // stamina drains from this speed on

    fw::Ref<PlayerStatus> playerStats;
    bool turning = false;  // inside a turn: taps add no speed
    fw::Ref<fw::GameObject> previousPoint;
    float upLimit = 0.0f;
    float downLimit = 0.0f;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(fw::Collider& other) override;

    void DiveUp();
    void DiveDown();

    static void describe(fw::Registry<PlayerWayPointManager>& r);

private:
    void decaySpeed();
    void drainStamina();
    void enterTurn(fw::GameObject& trigger);
    void setTargetHeight(float height);
};
