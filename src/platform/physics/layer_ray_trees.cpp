#include "platform/physics/layer_ray_trees.h"

#include "platform/physics/bullet_bridge.h"
#include "platform/physics/collider.h"

namespace fw {

namespace {

btDbvtVolume proxyBox(const Collider& collider) {
    const btBroadphaseProxy* proxy = collider.collisionObject()->getBroadphaseHandle();
    return btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
}

// Each leaf met by the ray: the callback's groups decide, then Bullet's single-object ray test.
struct RayLeafTest : btDbvt::ICollide {
    btTransform from;
    btTransform to;
    btCollisionWorld::RayResultCallback& callback;

    RayLeafTest(const btVector3& start, const btVector3& end, btCollisionWorld::RayResultCallback& result)
        : from(btQuaternion::getIdentity(), start), to(btQuaternion::getIdentity(), end), callback(result) {}

    void Process(const btDbvtNode* leaf) override {
        if (callback.m_closestHitFraction == btScalar(0)) return;
        btCollisionObject* object = static_cast<Collider*>(leaf->data)->collisionObject();
        if (!callback.needsCollision(object->getBroadphaseHandle())) return;
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
    }
};

}  // namespace

void LayerRayTrees::place(Collider& collider, int layer) {
    remove(collider);
    if (layer < 0 || layer >= kLayers) return;
    btDbvtVolume box = proxyBox(collider);
    collider.rayLeaf_ = trees_[layer].insert(box, &collider);
    collider.rayLayer_ = layer;
    occupied_ |= static_cast<int>(1u << static_cast<unsigned>(layer));
}

// A small move inside the leaf's box leaves the tree as it is; a leaf that moves is given room ahead.
void LayerRayTrees::move(Collider& collider) {
    if (!collider.rayLeaf_) return;
    btDbvtVolume box = proxyBox(collider);
    const btVector3 motion = box.Center() - collider.rayLeaf_->volume.Center();
    trees_[collider.rayLayer_].update(collider.rayLeaf_, box, motion, btScalar(0.05));
}

void LayerRayTrees::remove(Collider& collider) {
    if (!collider.rayLeaf_) return;
    btDbvt& tree = trees_[collider.rayLayer_];
    tree.remove(collider.rayLeaf_);
    if (tree.empty()) occupied_ &= ~static_cast<int>(1u << static_cast<unsigned>(collider.rayLayer_));
    collider.rayLeaf_ = nullptr;
    collider.rayLayer_ = -1;
}

void LayerRayTrees::rebalance() {
    for (btDbvt& tree : trees_)
        if (!tree.empty()) tree.optimizeTopDown();
}

void LayerRayTrees::rayTest(const btVector3& from, const btVector3& to, int layerMask,
                            btCollisionWorld::RayResultCallback& callback) {
    const int layers = occupied_ & layerMask;
    if (!layers) return;
    // The ray in the form the tree walk takes, as Bullet's world ray test prepares it.
    const btVector3 direction = (to - from).normalized();
    const btVector3 inverse(direction[0] == 0 ? BT_LARGE_FLOAT : 1 / direction[0],
                            direction[1] == 0 ? BT_LARGE_FLOAT : 1 / direction[1],
                            direction[2] == 0 ? BT_LARGE_FLOAT : 1 / direction[2]);
    unsigned signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    const btScalar length = direction.dot(to - from);
    const btVector3 none(0, 0, 0);
    RayLeafTest test(from, to, callback);
    for (int layer = 0; layer < kLayers; ++layer) {
        if (!(layers & static_cast<int>(1u << static_cast<unsigned>(layer)))) continue;
        const btDbvt& tree = trees_[layer];
        tree.rayTestInternal(tree.m_root, from, to, inverse, signs, length, none, none, stack_, test);
    }
}

}  // namespace fw
