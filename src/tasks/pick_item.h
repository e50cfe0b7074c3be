#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

class PlayerController;

// A pickable point: a trigger volume that, when the player walks in, gives the character's job
// controller a pending job (pick up, place, drop or switch an item) and asks for the pick/drop
// button. Its first child is the spot marker where placed and dropped items are put down.
class PickItem : public fw::Behaviour<PickItem, "PickItem"> {
public:
    enum class JOBTYPE : int { PICKUP_ITEM = 0, PLACE_ITEM = 1, DROP_ITEM = 2, SWITCH_ITEM_STATE = 3 };
    // The grab/release animation, written unchanged into the animation integer "picktype".
    enum class PickPlaceAnims : int {
        PICK_LOW = 0,
        PICK_LOW2 = 1,
        PICK_FRONT = 2,
        PICK_HIGH = 3,
        PICK_BOTH_HANDS = 4
    };
    // How an item is held once picked up.
    enum class CarryAnims : int { None = 0, SINGLE_HANDED = 1, BOTH_HANDED = 2, BOTH_HANDS_IK = 3 };

    fw::Ref<fw::GameObject> item;
    fw::Ref<fw::GameObject> particles;
    std::string Tag = "Player";
    PickPlaceAnims pickAnims = PickPlaceAnims::PICK_LOW;
    JOBTYPE jobtype = JOBTYPE::PICKUP_ITEM;
    CarryAnims carryAnimations = CarryAnims::None;
    bool playPickWithCarryAnim = true;
    bool requirePosition = false;
    fw::Ref<PlayerController> listener;
    bool showPickButton = false;

    void OnTriggerEnter(fw::Collider& other) override;
    void OnTriggerExit(fw::Collider& other) override;
    static void describe(fw::Registry<PickItem>& r);

private:
    const fw::Transform& spotMarker() const;
    void giveJob(PlayerController& controller);
};
