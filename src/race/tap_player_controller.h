#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/character_controller.h"
#include "platform/reflect/behaviour.h"
#include "platform/routine/routine.h"
#include "race/swim_animation.h"

class PlayerStatus;
class PlayerWayPointManager;

// Turns accepted taps into speed for the player's beast, shows the go-up / go-down hints before the
// obstacles ahead, and plays the hit effect when the beast runs into something; the fourth hit of a
// race fails it.
class TapPlayerController : public fw::Behaviour<TapPlayerController, "TapPlayerController">,
                            public SwimAnimation {
public:
    static constexpr float kTapSpeed = 1.1f;
    static constexpr float kTapSpeedCap = 15.0f;   // taps add nothing from this speed on
    static constexpr float kStaminaPerTap = 0.5f;  // while stamina is below zero
    static constexpr float kLookAhead = 30.0f;
    static constexpr int kHitsToFail = 4;
    static constexpr const char* kLossReason = "Four collisions: the race is lost.";

    int layer = 0;                              // layer mask of the look-ahead ray

private:
    bool obstacleAhead_ = false;  // beside the ray's layers: the hint's frame reads both, and little else

public:
    std::vector<fw::Ref<fw::GameObject>> info;  // hints: 0 before "Up" obstacles, 1 before "Down" ones
    fw::Ref<fw::Animator> anim;
    fw::Ref<fw::GameObject> effect;  // hit overlay, with an image
    fw::Ref<fw::CharacterController> controller;
    fw::Ref<PlayerStatus> playerStats;
    fw::Ref<PlayerWayPointManager> wpManager;
    bool allowRun = true;
    bool hitted = false;  // a hit effect is running, or the race was lost by hits
    int count = 0;        // hits so far

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnControllerColliderHit(const fw::ControllerColliderHit& hit) override;

    void MovePlayer();
    // A tap of a swim button: true when the beast took the stroke (it is running, has stamina and is
    // not turning), even at top speed.
    bool stroke();
    bool Move() override;
    void Stop();
    // Starts the hit sequence; `wait` is how long the camera shakes.
    void fadeOut(float wait);
    // The look-ahead ray saw an obstacle to leap over or dive under in this frame.
    bool obstacleAhead() const { return obstacleAhead_; }

    static void describe(fw::Registry<TapPlayerController>& r);

private:
    void showHints(bool up, bool down) const;
    void showEffect(bool shown) const;
    void shakeCamera(bool shaking) const;
    fw::Routine HitSequence(float wait);
};
