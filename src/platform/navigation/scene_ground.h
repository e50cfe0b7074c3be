#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/navigation/navigation_mesh.h"
#include "platform/reflect/scene_query.h"

namespace fw {

class GameObject;

// The ground of a built scene that has not woken, for content rules: the navigation mesh of its
// walkable surfaces, and per level the mesh a walker would have over the level's solid colliders.
// Meshes are built the first time they are asked for.
class SceneGround : public SceneQuery {
public:
    explicit SceneGround(std::vector<GameObject*> roots);
    ~SceneGround() override;

    bool onNavigationMesh(const glm::vec3& point) const override;
    bool reachable(const GameObject& level, const glm::vec3& from, const glm::vec3& to) const override;

private:
    // Solid, fixed colliders (no triggers, characters or moving bodies) below the object.
    static void addGround(const GameObject& object, WalkableGeometry& geometry, const GameObject* skipped);
    const GameObject* groupOf(const GameObject& level) const;

    std::vector<GameObject*> roots_;
    mutable std::unique_ptr<NavigationMesh> agents_;
    mutable std::map<const GameObject*, std::unique_ptr<NavigationMesh>> levels_;
};

}  // namespace fw
