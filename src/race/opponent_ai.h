#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "race/swim_animation.h"

class MyWayPointManager;

// A computer beast's swim animation and its speed setter.
class OpponentAI : public fw::Behaviour<OpponentAI, "OpponentAI">, public SwimAnimation {
public:
    static constexpr int kTopSpeed = 80;

    float speed = 10.0f;  // the last speed given with SetSpeed
    fw::Ref<fw::Animator> anim;
    fw::Ref<MyWayPointManager> wpManager;
    fw::Ref<fw::GameObject> startPoint;  // authored; nothing reads it

    void Start() override;
    void OnDestroy() override;

    bool Move() override;
    void Stop();
    void SetSpeed(int speed);

    static void describe(fw::Registry<OpponentAI>& r);
};
