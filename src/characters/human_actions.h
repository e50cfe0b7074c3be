#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

// Stages a character at a spot: sits it down, gets it up, puts it to sleep or wakes it, when the
// component starts or whenever a collider carrying the character's tag enters this object's trigger.
// Every action first switches the character's capsule collider, character controller and root motion
// off, so it stays where it was put.
class HumanActions : public fw::Behaviour<HumanActions, "HumanActions"> {
public:
    enum class actionsType { SIT_DOWN = 0, GET_UP = 1, SLEEP = 2, WAKE_UP = 3 };
    enum class ActOn { TRIGGER = 0, START = 1 };

    actionsType actType = actionsType::SIT_DOWN;
    int anim = 0;  // 0-3 for sitting down, 0-1 for sleeping
    ActOn perFormOn = ActOn::TRIGGER;
    fw::Ref<fw::GameObject> model;
    fw::Ref<fw::GameObject> actionPosition;

    void SitDown(fw::Ref<fw::GameObject> Person, int variant);
    void Sleep(fw::Ref<fw::GameObject> Person, int variant);
    void GetUp(fw::Ref<fw::GameObject> Person);
    void WakeUp(fw::Ref<fw::GameObject> Person);

    void Start() override;
    void OnTriggerEnter(fw::Collider& other) override;
    static void describe(fw::Registry<HumanActions>& r);

private:
    void placeAndAct();
    void perform(fw::GameObject& person);
    static void freeze(fw::GameObject& person);
};
