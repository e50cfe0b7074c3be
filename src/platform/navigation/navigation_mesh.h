#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;
class dtNavMeshQuery;

namespace fw {

class Collider;

// A walkable triangle soup in world space: what the navigation mesh is built from.
struct WalkableGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three vertex indices each

    void addBox(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfSize);
    // A box collider as it stands in the world; round shapes by the box around them.
    void addCollider(const Collider& collider);
    bool empty() const { return triangles.empty(); }
};

// How the mesh is voxelised and which ground counts as walkable for an upright agent.
struct NavMeshBuildSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.1f;
    float agentHeight = 2.0f;
    float agentRadius = 0.4f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float regionMinSize = 8.0f;
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
};

// One navigation mesh (a single Detour tile) with its path query. Built by Recast from walkable
// geometry; a mesh that failed to build (or had nothing to build from) answers every query with none.
class NavigationMesh {
public:
    static constexpr unsigned short kWalkableFlag = 1;

    NavigationMesh();
    ~NavigationMesh();
    NavigationMesh(const NavigationMesh&) = delete;
    NavigationMesh& operator=(const NavigationMesh&) = delete;

    // Replaces the mesh; returns an error text when the geometry gives no mesh.
    std::optional<std::string> build(const WalkableGeometry& geometry, const NavMeshBuildSettings& settings);
    void clear();

    bool ready() const { return query_ != nullptr; }
    int polygonCount() const { return polygons_; }
    dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }

    struct Location {
        std::uint64_t polygon = 0;
        glm::vec3 point{0.0f};
    };
    // The nearest point of the mesh within the search box around a point.
    std::optional<Location> nearest(const glm::vec3& point,
                                    const glm::vec3& halfExtents = {2.0f, 4.0f, 2.0f}) const;
    // Length of the shortest path between two points (infinite when none joins them).
    float pathLength(const glm::vec3& from, const glm::vec3& to) const;
    // Length of the string-pulled path through a corridor of polygons (Detour's polygon references).
    float corridorLength(const glm::vec3& from, const glm::vec3& to, const unsigned int* polygons,
                         int count) const;

private:
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polygons_ = 0;
};

}  // namespace fw
