#pragma once

#include <array>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletCollisionCommon.h>

namespace fw {

class Collider;

// The colliders of the broadphase once more, one bounding-volume tree per layer, for ray casts: a ray
// walks only the trees of the layers its mask asks for, so the look-ahead ray for obstacles never walks
// the swimmers around it. The physics world keeps each collider's leaf where Bullet's proxy is (same
// box, same layer); colliders on no layer a mask can name are in no tree. A moved collider's leaf
// follows it when a ray next walks its layer, so swimmers on a layer no ray asks for cost nothing.
class LayerRayTrees {
public:
    // Puts the collider into its layer's tree with its broadphase box (again, after a layer change);
    // `move` has its leaf follow that box before the next ray through its layer.
    void place(Collider& collider, int layer);
    void move(Collider& collider);
    void remove(Collider& collider);
    // Rebuilds every tree balanced (after many insertions, with the broadphase).
    void rebalance();
    // Whether a tree of the masked layers holds a leaf.
    bool holdsAny(int layerMask) const { return (occupied_ & layerMask) != 0; }
    // Tests the ray against the colliders of the masked layers that the callback's groups accept, as
    // Bullet's world ray test would against its own broadphase.
    void rayTest(const btVector3& from, const btVector3& to, int layerMask,
                 btCollisionWorld::RayResultCallback& callback);

private:
    static constexpr int kLayers = 32;
    static constexpr std::size_t kFirstMoved = 64;

    static btDbvtVolume boxOf(const Collider& collider);  // its box as of the last sync

    void settle(int layer);  // brings the leaves moved since the last ray to their boxes

    std::array<btDbvt, kLayers> trees_;
    std::array<std::vector<Collider*>, kLayers> moved_;  // kept, so steady steps allocate nothing
    int occupied_ = 0;                               // bits of the layers whose tree holds a leaf
    btAlignedObjectArray<const btDbvtNode*> stack_;  // kept, so rays allocate nothing
};

}  // namespace fw
