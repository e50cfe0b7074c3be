#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"

class PickItem;
class Pointer;

namespace fw {
class Button;
}

// An item-state stage: the player walks to the switch point (a PickItem giving SWITCH_ITEM_STATE
// among this object and its descendants), presses the pick/drop button, and the item is switched on
// or off. The stage reports done 5 s after the player entered the point.
class SwitchItemState : public fw::Behaviour<SwitchItemState, "SwitchItemState"> {
public:
    fw::Ref<fw::GameObject> player;
    fw::Ref<fw::Button> pickup;
    fw::Ref<fw::GameObject> item;
    fw::Ref<Pointer> playerArrow;
    std::string prefabInstructions;
    fw::Ref<PickItem> pickUpItem;

    void StartWait();
    void Done();

    void Start() override;
    void Update() override;
    static void describe(fw::Registry<SwitchItemState>& r);

private:
    fw::Routine AnimDoneWait();
};
