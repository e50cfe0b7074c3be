#pragma once

#include <limits>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {

class NavigationWorld;

// A character steered over the navigation mesh by the world's crowd. While enabled on an active object
// it stands on the mesh at its position; the crowd moves it towards its destination at up to `speed`,
// changing speed by up to `acceleration` per second, and the navigation step writes the new position
// (and, with updateRotation, a heading turned towards its velocity) into the transform after Update and
// the routines, before LateUpdate. Moving the transform by hand puts the agent there.
//
// remainingDistance() is the length of the known path from the agent to its end, and infinite while no
// path is known (no destination, the path still being planned, or the agent off the mesh); a destination
// moved by at most kRetargetDistance keeps the old path's length until the new one is known. A stopped
// agent keeps its destination and path and brakes to a stand; so does one within stoppingDistance of the
// end of its path.
class NavMeshAgent : public Behaviour<NavMeshAgent, "NavMeshAgent"> {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kRetargetDistance = 1.0f;

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;

    // Plans a path to the nearest point of the mesh; false when the agent is not on a mesh or the
    // point has no mesh near it.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }
    float remainingDistance() const { return remaining_; }
    glm::vec3 velocity() const { return velocity_; }
    bool hasPath() const { return remaining_ != kInfinity; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    static void describe(Registry<NavMeshAgent>& r);

private:
    friend class NavigationWorld;

    bool braking() const;

    int crowdIndex_ = -1;
    bool wantsTarget_ = false;  // a destination is set and is to be requested from the crowd
    bool stopped_ = false;
    bool warnedOffMesh_ = false;
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    glm::vec3 placedAt_{0.0f};  // where the last navigation step left the transform
    // A big crowd's steps (see NavigationWorld): seconds of game time since the crowd last moved it and
    // the length of that step; where it was shown then, and for how long it has been shown since.
    float unstepped_ = 0.0f;
    float stepSeconds_ = 0.0f;
    glm::vec3 shownFrom_{0.0f};
    float shownFor_ = 0.0f;
    bool dueNow_ = false;  // the crowd moves it this frame
    float remaining_ = kInfinity;
};

}  // namespace fw
