#include "platform/render/primitive_mesh.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace fw {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 20;
// A bead is a few pixels across: the outline of eight sides, and rings at the poles, 45 degrees and the
// equator, are as round as it can show.
constexpr int kBeadSegments = 8;
constexpr int kBeadSteps = 4;
constexpr int kPlaneCells = 16;

// A half circle of the radius from the bottom pole to the top pole, its lower half around one height
// and its upper half around another (a sphere when they are equal, else a capsule).
std::vector<glm::vec2> roundProfile(float radius, float lowerCentre, float upperCentre, int steps) {
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= steps; ++i) {
        const float angle = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(steps);
        const float centre = i <= steps / 2 ? lowerCentre : upperCentre;
        profile.push_back({radius * std::cos(angle), centre + radius * std::sin(angle)});
        if (i == steps / 2 && lowerCentre != upperCentre) profile.push_back({radius, upperCentre});
    }
    return profile;
}

}  // namespace

MeshPrimitive PrimitiveMesh::named(std::string_view name) {
    if (name == "sphere") return lathe(roundProfile(0.5f, 0.0f, 0.0f, 12), kSegments);
    if (name == "bead") return lathe(roundProfile(0.5f, 0.0f, 0.0f, kBeadSteps), kBeadSegments);
    if (name == "capsule") return lathe(roundProfile(0.5f, -0.5f, 0.5f, 12), kSegments);
    if (name == "cylinder")
        return lathe({{0.0f, -1.0f}, {0.5f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}},
                     kSegments);
    if (name == "plane") return plane();
    return cube();
}

MeshPrimitive PrimitiveMesh::cube() {
    MeshPrimitive mesh;
    const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners)
            addVertex(mesh, 0.5f * (n + c.x * u + c.y * v), n, (c + 1.0f) * 0.5f);
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
    }
    return mesh;
}

// A grid of cells, so that what the scene works out per vertex (the sea's fades) follows a big floor
// closely.
MeshPrimitive PrimitiveMesh::plane() {
    MeshPrimitive mesh;
    for (int j = 0; j <= kPlaneCells; ++j)
        for (int i = 0; i <= kPlaneCells; ++i) {
            const glm::vec2 uv = glm::vec2(i, j) / static_cast<float>(kPlaneCells);
            addVertex(mesh, {uv.x - 0.5f, 0, uv.y - 0.5f}, {0, 1, 0}, uv);
        }
    const auto at = [](int i, int j) { return static_cast<std::uint32_t>(j * (kPlaneCells + 1) + i); };
    for (int j = 0; j < kPlaneCells; ++j)
        for (int i = 0; i < kPlaneCells; ++i)
            for (const std::uint32_t index : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1),
                                              at(i, j + 1)})
                mesh.indices.push_back(index);
    return mesh;
}

MeshPrimitive PrimitiveMesh::lathe(const std::vector<glm::vec2>& profile, int segments) {
    MeshPrimitive mesh;
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // The normal of a ring is perpendicular to the profile around it.
        const glm::vec2 before = profile[static_cast<std::size_t>(std::max(r - 1, 0))];
        const glm::vec2 after = profile[static_cast<std::size_t>(std::min(r + 1, rings - 1))];
        const glm::vec2 along = after - before;
        glm::vec2 outward =
            glm::length(along) > 0.0f ? glm::normalize(glm::vec2(along.y, -along.x)) : glm::vec2(1, 0);
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 around{std::cos(angle), 0.0f, std::sin(angle)};
            const glm::vec2 point = profile[static_cast<std::size_t>(r)];
            addVertex(mesh, around * point.x + glm::vec3(0, point.y, 0),
                      glm::normalize(around * outward.x + glm::vec3(0, outward.y, 0)),
                      {static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(rings - 1)});
        }
    }
    // A band next to a pole, or between two rings of one size at one height, has faces collapsed to a
    // line: they show nothing, and a software rasteriser would still shade their corners.
    const auto addFace = [&mesh](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 corner = mesh.positions[a];
        if (glm::length(glm::cross(mesh.positions[b] - corner, mesh.positions[c] - corner)) < 1e-7f) return;
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * stride + s;
            const std::uint32_t b = a + stride;
            addFace(a, b, a + 1);
            addFace(a + 1, b, b + 1);
        }
    }
    return mesh;
}

void PrimitiveMesh::addVertex(MeshPrimitive& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
}

}  // namespace fw
