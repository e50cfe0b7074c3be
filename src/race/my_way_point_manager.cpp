/*
 * Steers a computer beast by passing each frame's time to CourseFollower's advance, and by
 * reacting to the tagged triggers at the start and end of a turn.
 */
#include "race/my_way_point_manager.h"

#include "platform/world/world.h"
#include "race/turn_points.h"

void MyWayPointManager::describe(fw::Registry<MyWayPointManager>& r) {
    r.purpose(
        "Moves a computer beast along its course every frame at its constant speed; no stamina, no input, no "
        "speed decay.");
    describeCourse(r);
    r.required("waypoint", "the course it follows");
    // The member is declared in a base class, so its pointer has a base type; the cast makes it a
    // member pointer of the class being described.
    r.field("controller",
            static_cast<fw::Ref<fw::CharacterController> MyWayPointManager::*>(&CourseFollower::controller));
}

void MyWayPointManager::Start() {
    prepareCourse();
}

void MyWayPointManager::Update() {
    if (paused()) return;
    advance(world().time().deltaTime());
}

void MyWayPointManager::OnTriggerEnter(fw::Collider& other) {
    fw::GameObject& trigger = other.gameObject();
    if (trigger.CompareTag("TurnStart")) {
        changeTarget();
        if (TurnPoints* points = trigger.getComponent<TurnPoints>()) readTurn(*points);
        // This is the second of the two target moves at a turn start, made after the turn's points
        // have been read.
        NextWayPoint();
    } else if (trigger.CompareTag("TurnEnd")) {
        leaveTurn();
    }
}
