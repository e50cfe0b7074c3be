#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

// Placed with an item held in both hands: when it starts (if setOnStart), it gives the item's two
// grip points to the player's UseIK as hand targets.
class IKPoints : public fw::Behaviour<IKPoints, "IKPoints"> {
public:
    bool setOnStart = false;
    fw::Ref<fw::GameObject> Player;
    fw::Ref<fw::GameObject> LeftHand;
    fw::Ref<fw::GameObject> RightHand;

    void Start() override;
    static void describe(fw::Registry<IKPoints>& r);
};
