#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/model.h"

namespace fw {

// The built-in shapes a MeshRenderer names, in object units: "cube" (1 on a side), "sphere" (1
// across), "bead" (a sphere of a few faces, for effects many of which show at once, small on
// screen), "capsule" and "cylinder" (2 tall along Y, 1 across), "plane" (1 by 1 on XZ, facing up).
// Any other name draws as the cube.
class PrimitiveMesh {
public:
    static MeshPrimitive named(std::string_view name);
    static MeshPrimitive cube();
    static MeshPrimitive plane();
    // A body of revolution about Y: rings of (radius, height) from bottom to top.
    static MeshPrimitive lathe(const std::vector<glm::vec2>& profile, int segments);

private:
    static void addVertex(MeshPrimitive& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv);
};

}  // namespace fw
