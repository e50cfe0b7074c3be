#include "platform/navigation/scene_ground.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/navigation/walkable_surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace fw {
namespace {

// How far a point may be from the mesh and still stand on it: a route point is authored at the feet.
constexpr glm::vec3 kOnMeshExtents{0.5f, 1.0f, 0.5f};

std::unique_ptr<NavigationMesh> meshOf(const WalkableGeometry& geometry) {
    auto mesh = std::make_unique<NavigationMesh>();
    (void)mesh->build(geometry, NavMeshBuildSettings{});  // no ground: a mesh that answers none
    return mesh;
}

bool isBelow(const GameObject* node, const GameObject& ancestor) {
    for (; node; node = node->parent())
        if (node == &ancestor) return true;
    return false;
}

}  // namespace

SceneGround::SceneGround(std::vector<GameObject*> roots) : roots_(std::move(roots)) {}

SceneGround::~SceneGround() = default;

void SceneGround::addGround(const GameObject& object, WalkableGeometry& geometry, const GameObject* skipped) {
    for (const Collider* collider : object.getComponentsInChildren<Collider>(true)) {
        const GameObject& owner = collider->gameObject();
        if (!collider->enabled() || collider->isTrigger || collider->isCharacterController() ||
            owner.getComponentInParent<Rigidbody>() || (skipped && isBelow(&owner, *skipped)))
            continue;
        geometry.addCollider(*collider);
    }
}

bool SceneGround::onNavigationMesh(const glm::vec3& point) const {
    if (!agents_) {
        WalkableGeometry geometry;
        for (const GameObject* root : roots_)
            for (const WalkableSurface* surface : root->getComponentsInChildren<WalkableSurface>(true))
                addGround(surface->gameObject(), geometry, nullptr);
        agents_ = meshOf(geometry);
    }
    return agents_->nearest(point, kOnMeshExtents).has_value();
}

// The levels of a scene usually sit side by side under one object, each switched on in turn: what is
// below that object but outside the level belongs to the other levels.
const GameObject* SceneGround::groupOf(const GameObject& level) const {
    const GameObject* group = level.parent();
    const bool inScene = std::any_of(roots_.begin(), roots_.end(),
                                     [group](const GameObject* root) { return isBelow(group, *root); });
    return inScene ? group : nullptr;
}

bool SceneGround::reachable(const GameObject& level, const glm::vec3& from, const glm::vec3& to) const {
    auto& mesh = levels_[&level];
    if (!mesh) {
        WalkableGeometry geometry;
        addGround(level, geometry, nullptr);
        const GameObject* group = groupOf(level);
        for (const GameObject* root : roots_) addGround(*root, geometry, group ? group : &level);
        mesh = meshOf(geometry);
    }
    return std::isfinite(mesh->pathLength(from, to));
}

}  // namespace fw
