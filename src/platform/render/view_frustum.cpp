#include "platform/render/view_frustum.h"

#include <glm/vec4.hpp>

namespace fw {

// The box's corners in clip space: it is out of view when all of them lie outside one clip plane
// (-w <= x, y, z <= w inside).
bool ViewFrustum::mayShow(const glm::mat4& model, glm::vec3 boxMin, glm::vec3 boxMax) const {
    const glm::mat4 toClip = viewProjection_ * model;
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{corner & 1 ? boxMax.x : boxMin.x, corner & 2 ? boxMax.y : boxMin.y,
                              corner & 4 ? boxMax.z : boxMin.z};
        const glm::vec4 clip = toClip * glm::vec4(local, 1.0f);
        for (int axis = 0; axis < 3; ++axis) {
            outside[2 * axis] += clip[axis] < -clip.w;
            outside[2 * axis + 1] += clip[axis] > clip.w;
        }
    }
    for (const int count : outside)
        if (count == 8) return false;
    return true;
}

}  // namespace fw
