/*
 * Keeps collider boxes in one tree per layer and casts rays through the trees a mask selects. The
 * collider itself stores its leaf, layer and queue slot; move only queues it, and settle refits
 * queued leaves before a ray walks the layer or the trees are rebuilt. Each leaf reached goes to
 * Bullet's single-object test, which reads the collision object's own transform, so that must be
 * current before rayTest. The trees hold plain pointers, so a collider must be removed before it
 * is destroyed.
 */
#include "platform/physics/layer_ray_trees.h"

#include "platform/physics/bullet_bridge.h"
#include "platform/physics/collider.h"

namespace fw {

namespace {

}  // namespace

btDbvtVolume LayerRayTrees::boxOf(const Collider& collider) {
    return btDbvtVolume::FromMM(toBt(collider.boxLow_), toBt(collider.boxHigh_));
}

namespace {

// Each leaf met by the ray: the callback's groups decide, then Bullet's single-object ray test.
struct RayLeafTest : btDbvt::ICollide {
    btTransform from;
    btTransform to;
    btCollisionWorld::RayResultCallback& callback;

    RayLeafTest(const btVector3& start, const btVector3& end, btCollisionWorld::RayResultCallback& result)
        : from(btQuaternion::getIdentity(), start), to(btQuaternion::getIdentity(), end), callback(result) {}

    void Process(const btDbvtNode* leaf) override {
        // Nothing can be nearer than a hit at fraction zero, so the remaining leaves skip the
        // shape test.
        if (callback.m_closestHitFraction == btScalar(0)) return;
        btCollisionObject* object = static_cast<Collider*>(leaf->data)->collisionObject();
        if (!callback.needsCollision(object->getBroadphaseHandle())) return;
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
    }
};

}  // namespace

// A leaf already in the layer's tree is refitted where it is, which allocates nothing.
void LayerRayTrees::place(Collider& collider, int layer) {
    if (collider.rayLeaf_ && collider.rayLayer_ == layer) {
        btDbvtVolume box = boxOf(collider);
        trees_[layer].update(collider.rayLeaf_, box);
        return;
    }
    // Removal comes before the range check, so a collider sent to a layer outside 0 to 31 ends up
    // in no tree.
    remove(collider);
    if (layer < 0 || layer >= kLayers) return;
    btDbvtVolume box = boxOf(collider);
    collider.rayLeaf_ = trees_[layer].insert(box, &collider);
    collider.rayLayer_ = layer;
    if (moved_[layer].capacity() == 0) moved_[layer].reserve(kFirstMoved);  // before the race moves them
    occupied_ |= static_cast<int>(1u << static_cast<unsigned>(layer));
}

void LayerRayTrees::move(Collider& collider) {
    // One queue entry is enough for several moves, because settle reads the box as it is by then.
    if (!collider.rayLeaf_ || collider.rayMovedSlot_ >= 0) return;
    std::vector<Collider*>& moved = moved_[collider.rayLayer_];
    collider.rayMovedSlot_ = static_cast<int>(moved.size());
    moved.push_back(&collider);
}

// A small move inside the leaf's box leaves the tree as it is; a leaf that moves is given room ahead.
void LayerRayTrees::settle(int layer) {
    for (Collider* collider : moved_[layer]) {
        btDbvtVolume box = boxOf(*collider);
        // With a leaf spanning 1 to 3 on x and a box now at 1.5 to 3.5, motion is 0.5 and the new
        // leaf spans 1.45 to 4.05.
        const btVector3 motion = box.Center() - collider->rayLeaf_->volume.Center();
        trees_[layer].update(collider->rayLeaf_, box, motion, btScalar(0.05));
        collider->rayMovedSlot_ = -1;
    }
    moved_[layer].clear();
}

void LayerRayTrees::remove(Collider& collider) {
    if (!collider.rayLeaf_) return;
    if (collider.rayMovedSlot_ >= 0) {
        std::vector<Collider*>& moved = moved_[collider.rayLayer_];
        // The last entry fills the gap: removing A from A, B, C leaves C, B with C's slot set to
        // 0. If the collider is itself last, it briefly gets its own slot back, so the reset to -1
        // must come afterwards.
        moved[static_cast<std::size_t>(collider.rayMovedSlot_)] = moved.back();
        moved.back()->rayMovedSlot_ = collider.rayMovedSlot_;
        moved.pop_back();
        collider.rayMovedSlot_ = -1;
    }
    btDbvt& tree = trees_[collider.rayLayer_];
    tree.remove(collider.rayLeaf_);
    if (tree.empty()) occupied_ &= ~static_cast<int>(1u << static_cast<unsigned>(collider.rayLayer_));
    collider.rayLeaf_ = nullptr;
    collider.rayLayer_ = -1;
}

void LayerRayTrees::rebalance() {
    for (int layer = 0; layer < kLayers; ++layer) {
        // Queued leaves are refitted first so that the rebuild sorts them by their current boxes.
        settle(layer);
        if (!trees_[layer].empty()) trees_[layer].optimizeTopDown();
    }
}

void LayerRayTrees::rayTest(const btVector3& from, const btVector3& to, int layerMask,
                            btCollisionWorld::RayResultCallback& callback) {
    const int layers = occupied_ & layerMask;
    if (!layers) return;
    // The ray in the form the tree walk takes, as Bullet's world ray test prepares it.
    const btVector3 direction = (to - from).normalized();
    // A zero component gets a huge inverse instead of a division by zero: direction (0, 0, 1)
    // gives (BT_LARGE_FLOAT, BT_LARGE_FLOAT, 1). The two ends must differ, or there is no
    // direction to normalise.
    const btVector3 inverse(direction[0] == 0 ? BT_LARGE_FLOAT : 1 / direction[0],
                            direction[1] == 0 ? BT_LARGE_FLOAT : 1 / direction[1],
                            direction[2] == 0 ? BT_LARGE_FLOAT : 1 / direction[2]);
    unsigned signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    const btScalar length = direction.dot(to - from);
    const btVector3 none(0, 0, 0);
    // One test serves every walked layer, so the callback carries its closest hit from tree to
    // tree.
    RayLeafTest test(from, to, callback);
    for (int layer = 0; layer < kLayers; ++layer) {
        if (!(layers & static_cast<int>(1u << static_cast<unsigned>(layer)))) continue;
        settle(layer);
        const btDbvt& tree = trees_[layer];
        tree.rayTestInternal(tree.m_root, from, to, inverse, signs, length, none, none, stack_, test);
    }
}

}  // namespace fw
