#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// Follows a target from behind: `distance` back along the target's heading, `height` above it, turned
// `Angle` degrees about the target's up axis, always looking at the target. Runs after every Update so
// it sees where the target ended the frame.
class ChaseCamera : public Behaviour<ChaseCamera, "ChaseCamera"> {
public:
    Ref<GameObject> target;
    float height = 3.0f;
    float distance = 6.0f;
    float Angle = 0.0f;

    // Where the camera sits for the current target pose.
    glm::vec3 desiredPosition() const;
    // Where a camera framed this way sits behind a target.
    static glm::vec3 framePosition(const Transform& followed, float height, float distance, float angle);

    void LateUpdate() override;
    static void describe(Registry<ChaseCamera>& r);
};

}  // namespace fw
