#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// Follows a target from behind: `distance` back along the target's heading, `height` above it, turned
// `Angle` degrees about the target's up axis, always looking at the target. Runs after every Update so
// it sees where the target ended the frame.
//
// Left at their defaults the three follow settings keep it fixed to that spot. `turnRate` lets it
// swing round behind a turning target at most that many degrees a second, and only while the target
// moves, so a quick turn of the target (a tapped key) turns the view only a little and a held one
// steers it; `followSharpness` eases it towards its spot (the higher, the
// tighter); `clearance` keeps a sphere of that radius around it out of walls and floors by pulling it
// in towards the target along the line it would see through. Each frame after it is enabled (or given
// a new target) it starts from its spot.
class ChaseCamera : public Behaviour<ChaseCamera, "ChaseCamera"> {
public:
    Ref<GameObject> target;
    float height = 3.0f;
    float distance = 6.0f;
    float Angle = 0.0f;
    float turnRate = 0.0f;         // degrees per second; 0: at once
    float followSharpness = 0.0f;  // per second; 0: no easing
    float clearance = 0.0f;        // metres; 0: passes through everything

    // Where the camera sits for the current target pose.
    glm::vec3 desiredPosition() const;
    // Where a camera framed this way sits behind a target.
    static glm::vec3 framePosition(const Transform& followed, float height, float distance, float angle);

    void OnEnable() override { placed_ = false; }
    void LateUpdate() override;
    static void describe(Registry<ChaseCamera>& r);

private:
    // The heading (degrees about up) the camera looks along, turned towards the target's by at most
    // the turn rate.
    float followHeading(const Transform& followed, float seconds);
    // The wanted position pulled in towards the target until a sphere of the clearance fits.
    glm::vec3 keptClear(const Transform& followed, const glm::vec3& wanted);

    bool placed_ = false;
    float heading_ = 0.0f;
    glm::vec3 lastTargetPosition_{0.0f};
    const GameObject* framed_ = nullptr;  // the target the camera last placed itself behind
};

}  // namespace fw
