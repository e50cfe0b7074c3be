#include "characters/group_switch.h"

#include "platform/physics/collider.h"

void GroupSwitch::describe(fw::Registry<GroupSwitch>& r) {
    r.field("groupOne", &GroupSwitch::groupOne);
    r.field("groupTwo", &GroupSwitch::groupTwo);
}

void GroupSwitch::OnTriggerEnter(fw::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (fw::GameObject* off = groupOne.get()) off->SetActive(false);
    if (fw::GameObject* on = groupTwo.get()) on->SetActive(true);
}
