/*
 * Switches one group off and then the other on when a collider tagged "Player" enters; with no
 * exit handler, leaving changes nothing, and entering again repeats the same switch.
 */
#include "characters/group_switch.h"

#include "platform/core/scene_switches.h"
#include "platform/physics/collider.h"

void GroupSwitch::describe(fw::Registry<GroupSwitch>& r) {
    r.purpose(
        "When the player walks into this object's trigger volume, one group of scene objects goes off and "
        "another comes on, for good.");
    r.field("groupOne", &GroupSwitch::groupOne);
    r.field("groupTwo", &GroupSwitch::groupTwo);
}

void GroupSwitch::OnTriggerEnter(fw::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    fw::setActive(groupOne, false);
    fw::setActive(groupTwo, true);
}
