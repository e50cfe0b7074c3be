#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace fw {

// A small see-through round thing an effect shows for a moment (a bubble, a patch of foam): the
// built-in bead, stretched to `size` along its axes, turned by `rotation`, at `centre`, in `color`.
struct EffectSphere {
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 color{1.0f};
};

}  // namespace fw
