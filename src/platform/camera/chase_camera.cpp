#include "platform/camera/chase_camera.h"

#include <glm/gtx/rotate_vector.hpp>

namespace fw {

void ChaseCamera::describe(Registry<ChaseCamera>& r) {
    r.purpose(
        "Follows a target from behind: `distance` back along the target's heading, `height` above it, turned "
        "`Angle` degrees about the target's up axis, always looking at the target.");
    r.field("target", &ChaseCamera::target);
    r.field("height", &ChaseCamera::height);
    r.field("distance", &ChaseCamera::distance);
    r.field("Angle", &ChaseCamera::Angle);
}

glm::vec3 ChaseCamera::desiredPosition() const {
    return framePosition(target->transform, height, distance, Angle);
}

glm::vec3 ChaseCamera::framePosition(const Transform& followed, float height, float distance, float angle) {
    glm::vec3 back = -followed.forward();
    back.y = 0.0f;
    if (glm::length(back) < 1e-6f) back = {0.0f, 0.0f, -1.0f};
    back = glm::rotate(glm::normalize(back), glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f));
    return followed.position() + back * distance + glm::vec3(0.0f, height, 0.0f);
}

void ChaseCamera::LateUpdate() {
    if (!target) return;
    transform().setPosition(desiredPosition());
    transform().lookAt(target->transform.position());
}

}  // namespace fw
