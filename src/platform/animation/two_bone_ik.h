#pragma once

#include <glm/vec3.hpp>

namespace fw {

class Transform;

// Bends a limb of two bones (shoulder-elbow-hand, hip-knee-foot) so that its end reaches a target,
// solved in closed form: the elbow or knee lies in the plane through the root, the target and the
// pole, on the pole's side. A target out of reach leaves the limb at full stretch pointing at it; one
// closer than the bones can fold stops at the tightest fold.
class TwoBoneIK {
public:
    static void solve(Transform& upper, Transform& lower, const Transform& end, const glm::vec3& target,
                      const glm::vec3& pole);
};

}  // namespace fw
