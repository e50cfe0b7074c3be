#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_bridge.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_collector.h"
#include "platform/physics/layer_ray_trees.h"
#include "platform/physics/ray_collector.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sweep_collector.h"
#include "platform/physics/sweep_grid.h"

namespace fw {

namespace {

// Simulation roles. Bullet's own pair search only serves the simulated bodies, and our overlap filter
// pairs them by role; triggers, contact queries and controller sweeps go through our collectors.
constexpr int kStaticGroup = 1;      // solid colliders that move only with their transform
constexpr int kTriggerGroup = 2;     // trigger volumes
constexpr int kCarriedGroup = 4;     // solid colliders of a rigid body (the body collides for them)
constexpr int kDynamicGroup = 8;     // simulated bodies
constexpr int kKinematicGroup = 16;  // bodies that follow their transform
constexpr float kLongestRay = 1e5f;  // keeps "infinite" rays within float precision
constexpr float kThinnestProbe = 1e-4f;
constexpr std::size_t kFewestInsertionsToRebalance = 32;  // smaller trees stay shallow anyway
constexpr std::size_t kUsualOverlaps = 64;
// Bullet's contact manifolds and pair algorithms come from pools it fills when the world is made (and
// past them from the heap). Every page of a pool is written then, so each world pays for its size in
// fresh pages at start-up: the pools hold the usual overlaps (the manifolds set aside below), as a
// scene's few bodies and contact tests never meet more at once.
constexpr int kPooledContacts = static_cast<int>(kUsualOverlaps);
constexpr int kSweepStackRoom = 512;  // tree nodes; Bullet starts a walk with room for 128

int maskFor(int group) {
    switch (group) {
        case kStaticGroup:
        case kKinematicGroup:
            return kDynamicGroup;
        case kDynamicGroup:
            return kStaticGroup | kDynamicGroup | kKinematicGroup;
        default:
            return 0;
    }
}

int groupFor(const Collider& collider, const Rigidbody* body) {
    if (collider.isTrigger) return kTriggerGroup;
    return body ? kCarriedGroup : kStaticGroup;
}

// Bullet's collision group and mask on a collider's proxy serve the ray casts: the group is the
// collider's layer bit, the mask says which rays may meet it (every ray a solid collider, only the rays
// that ask for triggers a trigger). A ray's own group and mask are the kinds it accepts and its layer
// mask, so Bullet drops every other collider at the tree's leaf without asking us.
constexpr int kSolidQueries = 1;
constexpr int kTriggerQueries = 2;

int layerBit(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
}

int queryKinds(bool hitTriggers) {
    return hitTriggers ? kSolidQueries | kTriggerQueries : kSolidQueries;
}

int acceptedQueries(const Collider& collider) {
    return collider.isTrigger ? kTriggerQueries : kSolidQueries | kTriggerQueries;
}

int roleOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (const Collider* collider = colliderOf(object)) return collider->simulationRole();
    return object->isKinematicObject() ? kKinematicGroup : kDynamicGroup;
}

// Simulated pairs by role: dynamic bodies meet solid colliders and every other body.
struct RolePairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
        const int a = roleOf(first);
        const int b = roleOf(second);
        return (a & maskFor(b)) != 0 && (b & maskFor(a)) != 0;
    }
};

// The order in which a batch of new colliders enters Bullet's tree: bit-reversed positions, so that
// colliders registered in a spatial row (swimmers along a course, a grid of rocks) arrive spread out
// and each insertion descends a balanced tree instead of a growing chain.
std::size_t spreadIndex(std::size_t index, unsigned bits) {
    std::size_t reversed = 0;
    for (unsigned bit = 0; bit < bits; ++bit) reversed |= ((index >> bit) & 1u) << (bits - 1 - bit);
    return reversed;
}

bool onLayer(const Collider& collider, int layerMask) {
    return (layerBit(collider.gameObject().layer) & layerMask) != 0;
}

ColliderFilter queryFilter(int layerMask, bool hitTriggers) {
    return [=](const Collider& collider) {
        return (hitTriggers || !collider.isTrigger) && onLayer(collider, layerMask);
    };
}

// The far end of a ray, or none for a ray that cannot hit anything.
std::optional<glm::vec3> rayEnd(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    if (glm::length(direction) <= 0.0f || !(maxDistance > 0.0f)) return std::nullopt;
    return origin + glm::normalize(direction) * std::min(maxDistance, kLongestRay);
}

bool partOf(const GameObject& object, const GameObject& root) {
    for (const GameObject* node = &object; node; node = node->parent())
        if (node == &root) return true;
    return false;
}

bool nearerThan(const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->id() < b.collider->id();
}

// Drag as Bullet damping: the velocity keeps 1 / (1 + drag * step) of itself per step.
float dampingFor(float drag, float seconds) {
    if (drag <= 0.0f || seconds <= 0.0f) return 0.0f;
    return 1.0f - std::pow(1.0f / (1.0f + drag * seconds), 1.0f / seconds);
}

// Returns where the item went.
template <class T>
std::size_t insertById(std::vector<T*>& list, T& item) {
    const auto place =
        std::lower_bound(list.begin(), list.end(), item.id(),
                         [](const T* existing, std::uint64_t id) { return existing->id() < id; });
    const auto index = static_cast<std::size_t>(place - list.begin());
    list.insert(place, &item);
    return index;
}

btDefaultCollisionConstructionInfo pooledForScenes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPooledContacts;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledContacts;
    return info;
}

Collider* resolveCollider(Handle handle) {
    return dynamic_cast<Collider*>(Object::resolve(handle));
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : pairFilter_(std::make_unique<RolePairFilter>()),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(pooledForScenes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())),
      rayTrees_(std::make_unique<LayerRayTrees>()),
      sweepGrid_(std::make_unique<SweepGrid>()) {
    // Resting colliders keep their boxes until we move them; only bodies are refreshed every step, and
    // body pairs are searched only then, not at every collider move.
    dynamics_->setForceUpdateAllAabbs(false);
    broadphase_->m_deferedcollide = true;
    // A moving proxy's box reaches ahead of it by its own half size, so a swimmer moving a fraction of its
    // size per step re-enters Bullet's tree every few steps, not every step. Boxes only cull candidates:
    // what a query meets is decided by the shapes.
    broadphase_->m_prediction = 1.0f;
    dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // Room for the usual handful of overlaps, so the first ones of a race do not grow the lists.
    overlaps_.reserve(kUsualOverlaps);
    pairScratch_.reserve(kUsualOverlaps);
    touchingScratch_.reserve(kUsualOverlaps);
    pending_.reserve(kUsualOverlaps);
    reserveContactManifolds();
    // The stack of Bullet's tree walk for sweeps grows on its first use; growing it here keeps the first
    // sweep near an obstacle, late in a race, from allocating.
    for (int stack = 0; stack < broadphase_->m_rayTestStacks.size(); ++stack)
        broadphase_->m_rayTestStacks[stack].reserve(kSweepStackRoom);
}

// Bullet keeps the contact manifolds of a contact test in a list that grows on first use; growing it
// here keeps the first overlaps of a race from allocating mid-frame.
void PhysicsWorld::reserveContactManifolds() {
    btSphereShape sphere(1.0f);
    btCollisionObject first;
    btCollisionObject second;
    first.setCollisionShape(&sphere);
    second.setCollisionShape(&sphere);
    std::vector<btPersistentManifold*> manifolds;
    for (std::size_t i = 0; i < kUsualOverlaps; ++i)
        manifolds.push_back(dispatcher_->getNewManifold(&first, &second));
    for (btPersistentManifold* manifold : manifolds) dispatcher_->releaseManifold(manifold);
}

// The world unregisters every collider and body while it tears its scene down, before this goes.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float seconds) {
    syncTransforms();
    // Kinematic bodies and controllers are already where their transforms put them.
    if (std::any_of(bodies_.begin(), bodies_.end(),
                    [](const Rigidbody* body) { return !body->isKinematic; })) {
        for (Rigidbody* body : bodies_) applyProperties(*body, seconds);
        flushBoxes();
        dynamics_->stepSimulation(seconds, 0);
        for (Rigidbody* body : bodies_) {
            if (!body->isKinematic) writeBack(*body);
        }
        syncTransforms();
    } else {
        // Kinematic velocities then start from here once a dynamic body arrives.
        for (Rigidbody* body : bodies_)
            body->body_->setInterpolationWorldTransform(body->body_->getWorldTransform());
    }
    updateTriggers();
}

// ---- queries

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, RaycastHit* hit, bool hitTriggers) {
    const std::optional<glm::vec3> to = rayEnd(origin, direction, maxDistance);
    if (!to || !raysMayMeet(layerMask)) return false;
    RayCollector collector = castRay(origin, *to, layerMask, hitTriggers, true);
    const RaycastHit* nearest = collector.nearest();
    if (nearest && hit) *hit = *nearest;
    return nearest != nullptr;
}

bool PhysicsWorld::Linecast(const glm::vec3& from, const glm::vec3& to, int layerMask, RaycastHit* hit,
                            bool hitTriggers) {
    const glm::vec3 line = to - from;
    return Raycast(from, line, glm::length(line), layerMask, hit, hitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, int layerMask, bool hitTriggers) {
    const std::optional<glm::vec3> to = rayEnd(origin, direction, maxDistance);
    if (!to || !raysMayMeet(layerMask)) return {};
    RayCollector collector = castRay(origin, *to, layerMask, hitTriggers, false);
    std::vector<RaycastHit>& hits = collector.hits();
    std::sort(hits.begin(), hits.end(), nearerThan);
    return std::move(hits);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                                   bool hitTriggers) {
    prepareQuery();
    btSphereShape sphere(std::max(radius, kThinnestProbe));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    std::vector<Collider*> found;
    ContactCollector collector(probe, queryFilter(layerMask, hitTriggers), found);
    flushBoxes();
    dynamics_->contactTest(&probe, collector);
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
    return found;
}

// A ray through layers that hold no collider (the look-ahead ray of a race without obstacles) is
// answered before anything is set up for it.
bool PhysicsWorld::raysMayMeet(int layerMask) {
    prepareQuery();
    return rayTrees_->holdsAny(layerMask);
}

RayCollector PhysicsWorld::castRay(const glm::vec3& from, const glm::vec3& to, int layerMask,
                                   bool hitTriggers, bool closestOnly) {
    // The ray tests read the collision objects of the layers it walks.
    if (pendingLayers_ & layerMask) flushBoxes();
    RayCollector collector(toBt(from), toBt(to), queryKinds(hitTriggers), layerMask, closestOnly);
    rayTrees_->rayTest(toBt(from), toBt(to), layerMask, collector);
    return collector;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& from, const glm::vec3& to, float radius,
                                                   const GameObject& ignored) {
    const btSphereShape sphere(radius);
    return sweep(sphere, uprightExtent(sphere), from, to, ignored);
}

glm::vec3 PhysicsWorld::uprightExtent(const btCollisionShape& shape) {
    btVector3 low;
    btVector3 high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    return toGlm(high);
}

std::optional<RaycastHit> PhysicsWorld::sweep(const btConvexShape& shape, const glm::vec3& extent,
                                              const glm::vec3& from, const glm::vec3& to,
                                              const GameObject& mover) {
    if (from == to) return std::nullopt;
    prepareQuery();
    const auto meets = [&](const Collider& collider) {
        return !collider.isTrigger && !partOf(collider.gameObject(), mover);
    };
    // The box the shape sweeps through, as Bullet's sweep takes it: nothing outside it can be met.
    const btVector3 origin = toBt(from);
    const btVector3 destination = toBt(to);
    const btVector3 low = origin - toBt(extent);
    const btVector3 high = origin + toBt(extent);
    const btVector3 motion = destination - origin;
    btVector3 sweptLow = low;
    btVector3 sweptHigh = high;
    sweptLow.setMin(low + motion);
    sweptHigh.setMax(high + motion);
    if (!sweepGrid_->anyTouching(sweptLow, sweptHigh, meets)) return std::nullopt;
    flushBoxes();
    const btQuaternion upright = btQuaternion::getIdentity();
    SweepCollector collector(origin, destination, meets);
    dynamics_->convexSweepTest(&shape, btTransform(upright, origin), btTransform(upright, destination), collector);
    return collector.nearest();
}

// ---- keeping Bullet in step with the scene

void PhysicsWorld::syncTransforms() {
    compactColliders();
    placeNewColliders();
    rebalanceTree();  // before the moves, which then walk a shallow tree
    for (Rigidbody* body : bodies_) body->carried_.clear();
    syncEveryCollider();
    for (Rigidbody* body : bodies_) syncBody(*body);
    rebalanceTree();
}

// Most colliders are where their last sync left them (a swimmer syncs around its own move), so the pass
// is mostly reading: it asks for the colliders and their transforms a few ahead, and their cache misses
// overlap. On the way it counts the triggers and the moving colliders for the trigger update, and hands
// each body the solid colliders it carries.
void PhysicsWorld::syncEveryCollider() {
    constexpr std::size_t kAhead = 8;
    constexpr int kColliderLines = 6;   // a controller's settings and synced state
    constexpr int kTransformLines = 3;  // the local pose and its world cache
    const auto prefetch = [](const void* start, int lines) {
        for (int line = 0; line < lines; ++line) __builtin_prefetch(static_cast<const char*>(start) + 64 * line);
    };
    const std::size_t count = colliders_.size();
    syncedTriggers_ = 0;
    syncedMovers_ = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) prefetch(colliders_[i + 2 * kAhead], kColliderLines);
        if (i + kAhead < count) prefetch(&colliders_[i + kAhead]->transform(), kTransformLines);
        Collider& collider = *colliders_[i];
        syncCollider(collider);
        syncedTriggers_ += collider.isTrigger ? 1 : 0;
        syncedMovers_ += mobile(collider) ? 1 : 0;
        if (collider.body_ && !collider.isTrigger) collider.body_->carried_.push_back(&collider);
    }
}

// Colliders set up right after they were added (size, centre, trigger flag) are taken as set up.
void PhysicsWorld::prepareQuery() {
    compactColliders();
    placeNewColliders();
    rebalanceTree();
}

// A batch of new colliders goes into Bullet's tree spread out (see spreadIndex); the tree is then
// rebuilt once, so a scene of many colliders builds its broadphase in n log n.
void PhysicsWorld::placeNewColliders() {
    const std::size_t count = newColliders_.size();
    if (!count) return;  // every query asks
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < count) ++bits;
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const std::size_t index = spreadIndex(i, bits);
        if (index < count && newColliders_[index]) syncCollider(*newColliders_[index]);
    }
    newColliders_.clear();
}

// Closes up the slots of removed colliders in one pass, keeping the id order.
void PhysicsWorld::compactColliders() {
    if (!removedColliders_) return;
    std::erase(colliders_, nullptr);
    for (std::size_t slot = 0; slot < colliders_.size(); ++slot) colliders_[slot]->slot_ = slot;
    removedColliders_ = 0;
}

// Bullet's tree grows lopsided when many colliders arrive in order (swimmers along a course, a grid of
// rocks), and every query then walks it end to end. Rebuilding it once the insertions since the last
// rebuild reach half the colliders keeps queries logarithmic, at a logarithmic cost per insertion. The
// sweep grid is then put back in registration order.
void PhysicsWorld::rebalanceTree() {
    if (insertions_ < kFewestInsertionsToRebalance || insertions_ * 2 < colliders_.size()) return;
    broadphase_->optimize();
    rayTrees_->rebalance();
    sweepGrid_->sortById();
    insertions_ = 0;
}

// A collider whose transform kept its revision since the last sync keeps its pose and scale (a sync
// leaves its shape built for the scale it took), and only its own settings (shape, layer, trigger flag,
// body) are looked at.
void PhysicsWorld::syncCollider(Collider& collider) {
    const std::uint64_t revision = collider.transform().revision();
    bool moved = false;
    bool turned = false;
    bool rescaled = false;
    if (revision != collider.syncedRevision_) {
        const Collider::Pose pose = collider.worldPose();
        turned = pose.rotation != collider.syncedRotation_;
        moved = turned || pose.center != collider.syncedCenter_;
        collider.syncedCenter_ = pose.center;
        collider.syncedRotation_ = pose.rotation;
        collider.syncedScale_ = pose.scale;
        collider.syncedRevision_ = revision;
        rescaled = collider.builtScale_ != pose.scale;
    }
    if (rescaled || collider.builtKey_ != collider.shapeKey()) rebuildShape(collider, collider.syncedScale_);
    collider.body_ = bodyCarrying(collider.gameObject());
    collider.turnPending_ = collider.turnPending_ || turned;
    const int group = groupFor(collider, collider.body_);
    if (group != collider.group_) {
        placeInBroadphase(collider, group);
    } else if (moved) {
        takeBox(collider);
        if (!collider.boxPending_) {
            collider.boxPending_ = true;
            pendingBoxes_.push_back(&collider);
        }
        rayTrees_->move(collider);
        sweepGrid_->place(collider);
    }
    const int layer = collider.gameObject().layer;
    if (layer != collider.syncedLayer_) {
        collider.object_->getBroadphaseHandle()->m_collisionFilterGroup = layerBit(layer);
        collider.syncedLayer_ = layer;
        rayTrees_->place(collider, layer);
    }
    if (collider.boxPending_) pendingLayers_ |= layerBit(collider.syncedLayer_);
}

void PhysicsWorld::rebuildShape(Collider& collider, const glm::vec3& scale) {
    if (collider.boxPending_) flushBoxes();
    if (collider.object_->getBroadphaseHandle()) dynamics_->removeCollisionObject(collider.object_.get());
    rayTrees_->remove(collider);
    sweepGrid_->remove(collider);
    collider.group_ = 0;
    std::unique_ptr<btCollisionShape> shape = collider.makeShape(scale);
    collider.object_->setCollisionShape(shape.get());
    collider.shape_ = std::move(shape);
    collider.builtExtent_ = uprightExtent(*collider.shape_);
    collider.builtKey_ = collider.shapeKey();
    collider.builtScale_ = scale;
}

// A collider changing its role leaves Bullet's tree and enters it again; a parked one (see park) comes
// back where it is, with its query groups restored, so that it allocates nothing.
void PhysicsWorld::placeInBroadphase(Collider& collider, int group) {
    if (collider.boxPending_) flushBoxes();
    placeObject(collider);
    btCollisionObject& object = *collider.object_;
    if (collider.group_) dynamics_->removeCollisionObject(&object);
    collider.group_ = group;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (group != kStaticGroup) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    const int layer = collider.gameObject().layer;
    if (btBroadphaseProxy* parked = object.getBroadphaseHandle()) {
        parked->m_collisionFilterGroup = layerBit(layer);
        parked->m_collisionFilterMask = acceptedQueries(collider);
        if (collider.standingBy_) {
            boxAsInserted(object);
        } else {
            dynamics_->updateSingleAabb(&object);
        }
    } else {
        dynamics_->addCollisionObject(&object, layerBit(layer), acceptedQueries(collider));
        ++insertions_;
    }
    collider.standingBy_ = false;
    readProxyBox(collider);
    collider.syncedLayer_ = layer;
    rayTrees_->place(collider, layer);
    sweepGrid_->place(collider);
    object.setActivationState(ISLAND_SLEEPING);
}

// A collider stood by enters play with the box Bullet gives a collision object it takes in (its shape's
// at the pose, without the contact margin a move adds), as if it had entered only now.
void PhysicsWorld::boxAsInserted(btCollisionObject& object) {
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    broadphase_->setAabb(object.getBroadphaseHandle(), low, high, dispatcher_.get());
}

// An unregistered collider stays in Bullet's tree and its ray tree with no query group, so no query
// meets it (sweeps and contact tests also ask whether it is registered) and no body pairs with it.
void PhysicsWorld::park(Collider& collider) {
    if (!collider.group_) return;
    btBroadphaseProxy* proxy = collider.object_->getBroadphaseHandle();
    dynamics_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    sweepGrid_->remove(collider);
    collider.group_ = 0;
}

void PhysicsWorld::syncBody(Rigidbody& body) {
    if (!body.body_) createBody(body);
    if (body.currentParts() != body.parts_ || body.builtMass_ != body.mass ||
        body.builtKinematic_ != body.isKinematic)
        refreshBody(body);
    followTransform(body);
}

void PhysicsWorld::createBody(Rigidbody& body) {
    body.compound_ = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, body.compound_.get());
    body.body_ = std::make_unique<btRigidBody>(info);
    body.body_->setFlags(body.body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.body_->setActivationState(DISABLE_DEACTIVATION);
    const glm::vec3 position = body.transform().position();
    const glm::quat rotation = body.transform().rotation();
    body.body_->setWorldTransform(toBt(position, rotation));
    body.body_->setInterpolationWorldTransform(toBt(position, rotation));
    body.body_->setLinearVelocity(toBt(body.pendingVelocity_));
    body.writtenPosition_ = position;
    body.writtenRotation_ = rotation;
    body.builtMass_ = -1.0f;
}

void PhysicsWorld::refreshBody(Rigidbody& body) {
    btRigidBody& simulated = *body.body_;
    if (simulated.getBroadphaseHandle()) dynamics_->removeRigidBody(&simulated);
    rebuildCompound(body);
    applyMass(body);
    // No query meets a body's own proxy: rays, sweeps and contacts see its colliders.
    dynamics_->addRigidBody(&simulated, 0, 0);
    ++insertions_;
}

void PhysicsWorld::rebuildCompound(Rigidbody& body) {
    std::vector<Rigidbody::Part> parts = body.currentParts();
    auto compound = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        shapes.push_back(body.carried_[i]->makeShape(parts[i].scale));
        compound->addChildShape(toBt(parts[i].offset, parts[i].rotation), shapes.back().get());
    }
    body.body_->setCollisionShape(compound.get());
    body.compound_ = std::move(compound);
    body.partShapes_ = std::move(shapes);
    body.parts_ = std::move(parts);
}

void PhysicsWorld::applyMass(Rigidbody& body) {
    btRigidBody& simulated = *body.body_;
    const bool kinematic = body.isKinematic;
    const float mass = kinematic ? 0.0f : std::max(body.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic && body.compound_->getNumChildShapes() > 0)
        body.compound_->calculateLocalInertia(mass, inertia);
    simulated.setMassProps(mass, inertia);
    simulated.updateInertiaTensor();
    const int kinematicFlag = btCollisionObject::CF_KINEMATIC_OBJECT;
    simulated.setCollisionFlags(kinematic ? simulated.getCollisionFlags() | kinematicFlag
                                          : simulated.getCollisionFlags() & ~kinematicFlag);
    body.builtMass_ = body.mass;
    body.builtKinematic_ = kinematic;
}

// Kinematic bodies go where their transform is (Bullet derives their velocity); a dynamic body whose
// transform a script moved since the last step is teleported there.
void PhysicsWorld::followTransform(Rigidbody& body) {
    const glm::vec3 position = body.transform().position();
    const glm::quat rotation = body.transform().rotation();
    if (!body.isKinematic && position == body.writtenPosition_ && rotation == body.writtenRotation_) return;
    body.body_->setWorldTransform(toBt(position, rotation));
    if (!body.isKinematic) body.body_->setInterpolationWorldTransform(toBt(position, rotation));
    body.writtenPosition_ = position;
    body.writtenRotation_ = rotation;
}

void PhysicsWorld::applyProperties(Rigidbody& body, float seconds) {
    btRigidBody& simulated = *body.body_;
    simulated.setDamping(dampingFor(body.drag, seconds), dampingFor(body.angularDrag, seconds));
    simulated.setGravity(body.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
    simulated.setAngularFactor(body.freezeRotation ? 0.0f : 1.0f);
}

void PhysicsWorld::writeBack(Rigidbody& body) {
    const btTransform& pose = body.body_->getWorldTransform();
    Transform& transform = body.transform();
    transform.setPosition(toGlm(pose.getOrigin()));
    transform.setRotation(toGlm(pose.getRotation()));
    body.writtenPosition_ = transform.position();
    body.writtenRotation_ = transform.rotation();
}

// ---- registration

void PhysicsWorld::makeBulletSide(Collider& collider) {
    collider.object_ = std::make_unique<btCollisionObject>();
    collider.object_->setUserPointer(&collider);
    collider.physicsWorld_ = this;
}

// The synced pose into the collision object; a collider that only moved keeps the basis it was given for
// the same rotation.
void PhysicsWorld::placeObject(Collider& collider) {
    btCollisionObject& object = *collider.object_;
    if (collider.turnPending_) {
        object.setWorldTransform(toBt(collider.syncedCenter_, collider.syncedRotation_));
        collider.turnPending_ = false;
        return;
    }
    object.getWorldTransform().setOrigin(toBt(collider.syncedCenter_));
}

// The box Bullet gives a collision object at the synced pose: its shape's, widened by the contact margin.
// An unturned collider's is its centre give or take its shape's upright extent, which leaves the shape
// unread; the collision object itself is not read, as it takes the pose only when Bullet is next asked.
void PhysicsWorld::takeBox(Collider& collider) {
    btVector3 low;
    btVector3 high;
    if (collider.syncedRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        const btVector3 center = toBt(collider.syncedCenter_);
        low = center - toBt(collider.builtExtent_);
        high = center + toBt(collider.builtExtent_);
    } else {
        collider.shape_->getAabb(toBt(collider.syncedCenter_, collider.syncedRotation_), low, high);
    }
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    collider.boxLow_ = toGlm(low - margin);
    collider.boxHigh_ = toGlm(high + margin);
}

void PhysicsWorld::readProxyBox(Collider& collider) {
    const btBroadphaseProxy* proxy = collider.object_->getBroadphaseHandle();
    collider.boxLow_ = toGlm(proxy->m_aabbMin);
    collider.boxHigh_ = toGlm(proxy->m_aabbMax);
}

// Before anything walks Bullet's tree or reads its objects, the moved colliders' poses and boxes go
// into it.
void PhysicsWorld::flushBoxes() {
    for (Collider* collider : pendingBoxes_) {
        placeObject(*collider);
        broadphase_->setAabb(collider->object_->getBroadphaseHandle(), toBt(collider->boxLow_),
                             toBt(collider->boxHigh_), dispatcher_.get());
        collider->boxPending_ = false;
    }
    pendingBoxes_.clear();
    pendingLayers_ = 0;
}

void PhysicsWorld::forgetCollider(Collider& collider) {
    removeCollider(collider);
    if (collider.boxPending_) flushBoxes();
    if (collider.object_->getBroadphaseHandle()) dynamics_->removeCollisionObject(collider.object_.get());
    rayTrees_->remove(collider);
    collider.physicsWorld_ = nullptr;
}

// Parked where its pose puts it, with no query group (see park). It counts as an insertion, so that a
// scene's stood-by colliders are rebalanced with the rest; the tree's shape decides no result (ties go by
// id, see SweepCollector and RayCollector).
void PhysicsWorld::standBy(Collider& collider) {
    if (collider.object_) return;
    makeBulletSide(collider);
    collider.standingBy_ = true;
    const Collider::Pose pose = collider.worldPose();
    collider.syncedCenter_ = pose.center;
    collider.syncedRotation_ = pose.rotation;
    rebuildShape(collider, pose.scale);
    collider.turnPending_ = true;
    placeObject(collider);
    btCollisionObject& object = *collider.object_;
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    dynamics_->addCollisionObject(&object, 0, 0);
    ++insertions_;
    object.setActivationState(ISLAND_SLEEPING);
    readProxyBox(collider);
    rayTrees_->place(collider, collider.gameObject().layer);
}

// A shape kept from an earlier registration is rebuilt only if its settings or scale changed since.
void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.registered_) return;
    if (!collider.id_) collider.id_ = nextId_++;
    if (!collider.object_) makeBulletSide(collider);
    collider.registered_ = true;
    collider.syncedRotation_ = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);  // forces a fresh pose
    collider.syncedRevision_ = 0;
    compactColliders();
    // Usually the newest id, at the end; a collider enabled again goes back to its place.
    for (std::size_t slot = insertById(colliders_, collider); slot < colliders_.size(); ++slot)
        colliders_[slot]->slot_ = slot;
    collider.pendingSlot_ = newColliders_.size();
    newColliders_.push_back(&collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (!collider.registered_) return;
    endOverlaps(collider);
    park(collider);
    collider.body_ = nullptr;
    collider.registered_ = false;
    colliders_[collider.slot_] = nullptr;
    ++removedColliders_;
    if (collider.pendingSlot_ < newColliders_.size() && newColliders_[collider.pendingSlot_] == &collider)
        newColliders_[collider.pendingSlot_] = nullptr;
    deliverEvents();
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.registered_) return;
    if (!body.id_) body.id_ = nextId_++;
    body.registered_ = true;
    insertById(bodies_, body);
    bodyOwners_.try_emplace(&body.gameObject(), &body);
    syncTransforms();
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    if (!body.registered_) return;
    if (body.body_ && body.body_->getBroadphaseHandle()) dynamics_->removeRigidBody(body.body_.get());
    body.body_.reset();
    body.compound_.reset();
    body.partShapes_.clear();
    body.parts_.clear();
    body.carried_.clear();
    body.pendingVelocity_ = glm::vec3(0.0f);
    body.registered_ = false;
    compactColliders();
    for (Collider* collider : colliders_) {
        if (collider->body_ == &body) collider->body_ = nullptr;
    }
    std::erase(bodies_, &body);
    remapOwner(body.gameObject());
}

// Another registered body on the same object (rare) takes over the object's entry.
void PhysicsWorld::remapOwner(const GameObject& owner) {
    bodyOwners_.erase(&owner);
    for (Rigidbody* other : bodies_) {
        if (&other->gameObject() == &owner) {
            bodyOwners_.emplace(&owner, other);
            return;
        }
    }
}

Rigidbody* PhysicsWorld::bodyCarrying(const GameObject& object) const {
    if (bodyOwners_.empty()) return nullptr;
    for (const GameObject* node = &object; node; node = node->parent()) {
        if (const auto found = bodyOwners_.find(node); found != bodyOwners_.end()) return found->second;
    }
    return nullptr;
}

// ---- triggers

bool PhysicsWorld::mobile(const Collider& collider) const {
    return collider.isCharacterController() || collider.body_;
}

bool PhysicsWorld::mayPair(const Collider& a, const Collider& b) const {
    if (&a == &b || &a.gameObject() == &b.gameObject()) return false;
    if (!a.isTrigger && !b.isTrigger) return false;
    if (!mobile(a) && !mobile(b)) return false;
    return !a.body_ || a.body_ != b.body_;
}

// Into the kept scratch lists, so a steady step allocates nothing.
void PhysicsWorld::currentPairs(std::vector<Pair>& pairs) {
    // Every pair holds a trigger and a moving collider, so probing the smaller of the two sets finds
    // them all. The step has just synced every collider and counted both sets.
    compactColliders();
    pairs.clear();
    if (!syncedTriggers_ || !syncedMovers_) return;
    flushBoxes();
    const bool fewerTriggers = syncedTriggers_ <= syncedMovers_;
    for (Collider* probe : colliders_) {
        if (fewerTriggers ? probe->isTrigger : mobile(*probe)) collectPairs(*probe, pairs);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

void PhysicsWorld::collectPairs(Collider& probe, std::vector<Pair>& pairs) {
    ContactCollector collector(
        *probe.object_, [&](const Collider& other) { return mayPair(probe, other); }, touchingScratch_);
    dynamics_->contactTest(probe.object_.get(), collector);
    for (Collider* other : collector.touching()) {
        const bool probeFirst = probe.id() < other->id();
        const Collider& first = probeFirst ? probe : *other;
        const Collider& second = probeFirst ? *other : probe;
        pairs.push_back({first.id(), second.id(), first.handle(), second.handle()});
    }
}

void PhysicsWorld::updateTriggers() {
    currentPairs(pairScratch_);
    // Exits first, then enters, each in pair order.
    std::set_difference(overlaps_.begin(), overlaps_.end(), pairScratch_.begin(), pairScratch_.end(),
                        EventInserter{pending_, false});
    std::set_difference(pairScratch_.begin(), pairScratch_.end(), overlaps_.begin(), overlaps_.end(),
                        EventInserter{pending_, true});
    std::swap(overlaps_, pairScratch_);
    deliverEvents();
}

void PhysicsWorld::endOverlaps(const Collider& collider) {
    const auto involved = [&](const Pair& pair) {
        return pair.first == collider.id() || pair.second == collider.id();
    };
    for (const Pair& pair : overlaps_) {
        if (involved(pair)) pending_.push_back({pair, false});
    }
    std::erase_if(overlaps_, involved);
}

// Events raised while delivering (a handler disabling a collider) queue behind the current ones, so
// each side always hears an enter before the matching exit.
void PhysicsWorld::deliverEvents() {
    if (delivering_) return;
    delivering_ = true;
    for (std::size_t next = 0; next < pending_.size(); ++next) {
        const TriggerEvent event = pending_[next];
        Collider* first = resolveCollider(event.pair.firstHandle);
        Collider* second = resolveCollider(event.pair.secondHandle);
        if (!first || !second) continue;
        if (second->isTrigger && !first->isTrigger) std::swap(first, second);
        deliver(*first, *second, event.enter);
        deliver(*second, *first, event.enter);
    }
    pending_.clear();
    delivering_ = false;
}

void PhysicsWorld::deliver(Collider& receiverSide, Collider& other, bool enter) {
    const GameObject& receiver = receiverSide.gameObject();
    // Indexing: a handler may add components to its object.
    for (std::size_t i = 0; i < receiver.components().size(); ++i) {
        Component& component = *receiver.components()[i];
        if (!component.isActiveAndEnabled()) continue;
        if (enter) {
            component.OnTriggerEnter(other);
        } else {
            component.OnTriggerExit(other);
        }
    }
}

}  // namespace fw
