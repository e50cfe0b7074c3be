/*
 * When a collider with the right tag enters, jobtype selects the call that hands the job to the
 * listening PlayerController. The controller's pressWait is then raised, and a PickNPlace among
 * the parents is told that a press is awaited. The point's showPickButton records whether the
 * player is inside: giveJob sets it, leaving clears it, and PickButton reads it. Leaving does not
 * withdraw the job here.
 */
#include "tasks/pick_item.h"

#include "platform/physics/collider.h"
#include "platform/world/world.h"
#include "tasks/pick_n_place.h"
#include "tasks/player_controller.h"

void PickItem::describe(fw::Registry<PickItem>& r) {
    r.purpose(
        "A pickable point: a trigger volume that, when the player walks in, gives the character's job "
        "controller a pending job (pick up, place, drop or switch an item) and asks for the pick/drop "
        "button.");
    r.field("item", &PickItem::item);
    r.field("particles", &PickItem::particles);
    r.field("Tag", &PickItem::Tag);
    r.field("pickAnims", &PickItem::pickAnims);
    r.field("jobtype", &PickItem::jobtype);
    r.field("carryAnimations", &PickItem::carryAnimations);
    r.field("playPickWithCarryAnim", &PickItem::playPickWithCarryAnim);
    r.field("requirePosition", &PickItem::requirePosition);
    r.field("listener", &PickItem::listener);
    // The names stand in the order of the enum values, counted from 0; a new enumerator has to be
    // added here in the same place.
    r.tagNames("Tag").choices("jobtype", {"PICKUP_ITEM", "PLACE_ITEM", "DROP_ITEM", "SWITCH_ITEM_STATE"});
    r.choices("pickAnims", {"PICK_LOW", "PICK_LOW2", "PICK_FRONT", "PICK_HIGH", "PICK_BOTH_HANDS"});
    r.choices("carryAnimations", {"None", "SINGLE_HANDED", "BOTH_HANDED", "BOTH_HANDS_IK"});
}

// Without a marker child the point itself marks the spot.
const fw::Transform& PickItem::spotMarker() const {
    return gameObject().childCount() > 0 ? gameObject().child(0)->transform : transform();
}

void PickItem::OnTriggerEnter(fw::Collider& other) {
    if (!other.gameObject().CompareTag(Tag)) return;
    PlayerController* controller = listener.get();
    // Without a listener the point does nothing more: no button is asked for and the stage is not
    // told.
    if (!controller) {
        world().log().warning("PickItem " + gameObject().path() +
                              " has no PlayerController to give its job to");
        return;
    }
    // The job goes over before pressWait is raised, so a controller that awaits a press already
    // knows what the press is for.
    giveJob(*controller);
    controller->pressWait = true;
    if (PickNPlace* task = getComponentInParent<PickNPlace>()) task->SubTaskDone();
}

void PickItem::giveJob(PlayerController& controller) {
    const fw::Transform& spot = spotMarker();
    switch (jobtype) {
        case JOBTYPE::PICKUP_ITEM:
            controller.NeedCarry(playPickWithCarryAnim, carryAnimations);
            controller.ItemToPickUp(item, pickAnims, particles);
            // The position is optional for a pick-up only; placing and dropping pass the marker's
            // position and rotation along with the item.
            if (requirePosition) controller.PlayerPosition(spot.position());
            break;
        case JOBTYPE::PLACE_ITEM:
            controller.NeedCarry(playPickWithCarryAnim, carryAnimations);
            controller.PlaceItem(item, spot.position(), pickAnims, spot.rotation(), particles);
            break;
        case JOBTYPE::DROP_ITEM:
            controller.NeedCarry(playPickWithCarryAnim, carryAnimations);
            controller.DropItem(item, spot.position(), pickAnims, spot.rotation(), particles);
            break;
        case JOBTYPE::SWITCH_ITEM_STATE:
            // Hands over this point's own object, not the marker, and leaves the carry style
            // alone.
            controller.ItemStateChange(item, pickAnims, fw::Ref<fw::GameObject>(gameObject()), particles);
            break;
    }
    showPickButton = true;
}

void PickItem::OnTriggerExit(fw::Collider& other) {
    if (other.gameObject().CompareTag(Tag)) showPickButton = false;
}
