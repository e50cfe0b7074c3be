#pragma once

#include "platform/reflect/behaviour.h"
#include "race/course_follower.h"

// Moves a computer beast along its course every frame at its constant speed; no stamina, no input, no
// speed decay. At a turn start it moves its target on by two waypoints.
class MyWayPointManager : public fw::Behaviour<MyWayPointManager, "MyWayPointManager", CourseFollower> {
public:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(fw::Collider& other) override;

    static void describe(fw::Registry<MyWayPointManager>& r);
};
