/*
 * Copies two hand references into the UseIK found under the player, once, at start.
 */
#include "tasks/ik_points.h"

#include "tasks/use_ik.h"

void IKPoints::describe(fw::Registry<IKPoints>& r) {
    r.purpose(
        "Placed with an item held in both hands: when it starts (if setOnStart), it gives the item's two "
        "grip points to the player's UseIK as hand targets.");
    r.field("setOnStart", &IKPoints::setOnStart);
    r.field("Player", &IKPoints::Player);
    r.field("LeftHand", &IKPoints::LeftHand);
    r.field("RightHand", &IKPoints::RightHand);
}

void IKPoints::Start() {
    if (!setOnStart || !Player) return;
    if (UseIK* ik = Player->getComponentInChildren<UseIK>(true)) {
        // An empty hand reference is copied too and replaces the earlier target; without a Player
        // or a UseIK nothing changes.
        ik->m_LeftHPosition = LeftHand;
        ik->m_RightHPosition = RightHand;
    }
}
