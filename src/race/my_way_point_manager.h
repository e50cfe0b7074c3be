#pragma once

#include "race/course_follower.h"

// Moves a computer beast along its course every frame at its constant speed; no stamina, no input, no
// speed decay. At a turn start it moves its target on by two waypoints.
class MyWayPointManager : public CourseFollower {
public:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(fw::Collider& other) override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<MyWayPointManager>(); }
    static void describe(fw::Registry<MyWayPointManager>& r);
};
