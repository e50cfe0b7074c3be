#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace fw {

// The built-in shapes a MeshRenderer names, in object units: "cube" (1 on a side), "sphere" (1
// across), "capsule" and "cylinder" (2 tall along Y, 1 across), "plane" (1 by 1 on XZ, facing up).
// Any other name draws as the cube.
struct PrimitiveMesh {
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;

    static PrimitiveMesh named(std::string_view name);
    static PrimitiveMesh cube();
    static PrimitiveMesh plane();
    // A body of revolution about Y: rings of (radius, height) from bottom to top.
    static PrimitiveMesh lathe(const std::vector<glm::vec2>& profile, int segments);
};

}  // namespace fw
