#pragma once

#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"
#include "platform/physics/raycast_hit.h"

class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConvexShape;
class btDbvtBroadphase;
struct btOverlapFilterCallback;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace fw {

class CharacterController;
class LayerRayTrees;
class SweepGrid;
class RayCollector;
class Collider;
class GameObject;
class Rigidbody;

// The world's physics: colliders, triggers, character controllers, rigid bodies and queries.
//
// Triggers: a pair of overlapping colliders reports OnTriggerEnter once and OnTriggerExit once to the
// enabled components of both objects, when at least one of the two is a trigger and at least one is
// a character controller or moves with a rigid body (kinematic bodies included). Colliders on the same
// object or the same body never pair. Overlaps are computed after each physics step; exits come before
// enters, each in order of the pair's collider ids, the trigger's object before the other one.
// Disabling a collider or deactivating its object ends its overlaps at once (exit delivered).
//
// Poses: transforms are brought into the physics world by syncTransforms(), which every step runs
// first. Queries and controller sweeps see the poses of that last sync, not transforms moved since,
// so a query costs the same however many colliders the scene holds. A controller's Move syncs the
// controller itself before it sweeps and leaves its new pose in the world. A collider that registers
// (enabled, or its object activated or re-parented into an active hierarchy) enters the physics world
// at the first query or step after, so settings given right after adding it count, and the colliders
// of a whole scene enter Bullet's tree together.
//
// Layer masks select colliders by bit (1 << gameObject().layer); like poses, a collider's layer and
// trigger flag count for queries as of the last sync. Every result is ordered by distance,
// then by collider id (registration order), so equal inputs give equal results.
class PhysicsWorld {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();  // one per world
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: moves bodies, then reports trigger enters and exits.
    void step(float seconds);

    // The first solid collider (and trigger, when asked) along a ray; a zero direction hits nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                 int layerMask = kAllLayers, RaycastHit* hit = nullptr, bool hitTriggers = false);
    // The first collider between two points.
    bool Linecast(const glm::vec3& from, const glm::vec3& to, int layerMask = kAllLayers,
                  RaycastHit* hit = nullptr, bool hitTriggers = false);
    // Whether a ray through the masked layers may meet anything at all: false while they hold no collider,
    // which a caller can ask before it works out a ray.
    bool raysMayMeet(int layerMask);
    // Every collider along a ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kInfinity, int layerMask = kAllLayers,
                                       bool hitTriggers = false);
    // The first solid collider met by a sphere moved from one centre to another, ignoring one object
    // and everything below it.
    std::optional<RaycastHit> SphereCast(const glm::vec3& from, const glm::vec3& to, float radius,
                                         const GameObject& ignored);
    // Colliders touching a sphere, in id order.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers,
                                         bool hitTriggers = false);

    glm::vec3 gravity() const { return gravity_; }

    // Brings every collider and body to its transform's pose (done first in every step).
    void syncTransforms();

    // Engine side: colliders and bodies register while enabled on an active object.
    void addCollider(Collider& collider);
    // An unregistered collider keeps its Bullet side, held out of every query and step, so that its
    // object coming on again allocates nothing; `forgetCollider` drops it when the collider goes.
    void forgetCollider(Collider& collider);
    // A switched-off collider (a later stage of a level that has come on) gets its Bullet side and its
    // leaves in Bullet's tree and its ray tree at once, held out as an unregistered one is, so that
    // switching it on mid-race allocates nothing. Its id still comes when it first registers.
    void standBy(Collider& collider);
    // Brings one collider to its transform's pose (a controller around its own Move).
    void syncCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    // The registered body on the object or its nearest ancestor that has one.
    Rigidbody* bodyCarrying(const GameObject& object) const;
    // The first solid collider met by an upright shape swept between two centres, ignoring the mover's
    // own object and everything below it, among the poses of the last sync. `extent` is the half size of
    // the shape's box (see uprightExtent), which open water answers from without reading the shape.
    std::optional<RaycastHit> sweep(const btConvexShape& shape, const glm::vec3& extent, const glm::vec3& from,
                                    const glm::vec3& to, const GameObject& mover);
    // The half size of a shape's box at an unturned pose: Bullet boxes the shapes colliders make
    // (boxes, spheres, capsules) at such a pose as its centre give or take this.
    static glm::vec3 uprightExtent(const btCollisionShape& shape);

private:
    struct Pair {
        std::uint64_t first;  // lower collider id
        std::uint64_t second;
        Handle firstHandle;
        Handle secondHandle;
        bool operator==(const Pair& other) const { return first == other.first && second == other.second; }
        auto operator<=>(const Pair& other) const {
            return first != other.first ? first <=> other.first : second <=> other.second;
        }
    };
    struct TriggerEvent {
        Pair pair;
        bool enter;
    };
    // Queues every pair written to it as an event of one kind.
    struct EventInserter {
        using iterator_category = std::output_iterator_tag;
        using value_type = void;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = void;
        std::vector<TriggerEvent>* events;
        bool enter;
        EventInserter(std::vector<TriggerEvent>& queue, bool entering) : events(&queue), enter(entering) {}
        EventInserter& operator=(const Pair& pair) {
            events->push_back({pair, enter});
            return *this;
        }
        EventInserter& operator*() { return *this; }
        EventInserter& operator++() { return *this; }
        EventInserter operator++(int) { return *this; }
    };

    void reserveContactManifolds();
    void prepareQuery();
    void syncEveryCollider();
    void rebalanceTree();
    void rebuildShape(Collider& collider, const glm::vec3& scale);
    void makeBulletSide(Collider& collider);
    void placeObject(Collider& collider);
    void takeBox(Collider& collider);
    void readProxyBox(Collider& collider);
    void flushBoxes();
    void placeInBroadphase(Collider& collider, int group);
    void boxAsInserted(btCollisionObject& object);
    void park(Collider& collider);
    void syncBody(Rigidbody& body);
    void createBody(Rigidbody& body);
    void refreshBody(Rigidbody& body);
    void rebuildCompound(Rigidbody& body);
    void applyMass(Rigidbody& body);
    void followTransform(Rigidbody& body);
    void applyProperties(Rigidbody& body, float seconds);
    void writeBack(Rigidbody& body);
    void remapOwner(const GameObject& owner);
    bool mobile(const Collider& collider) const;
    bool mayPair(const Collider& a, const Collider& b) const;
    void currentPairs(std::vector<Pair>& pairs);
    void collectPairs(Collider& probe, std::vector<Pair>& pairs);
    void updateTriggers();
    void endOverlaps(const Collider& collider);
    void deliverEvents();
    void deliver(Collider& receiverSide, Collider& other, bool enter);
    // Asked after raysMayMeet, which has set the query up.
    RayCollector castRay(const glm::vec3& from, const glm::vec3& to, int layerMask, bool hitTriggers,
                         bool closestOnly);
    void placeNewColliders();
    void compactColliders();

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;  // outlives the Bullet world that calls it
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<LayerRayTrees> rayTrees_;  // what rays walk instead of the broadphase
    std::unique_ptr<SweepGrid> sweepGrid_;     // what sweeps ask before they walk the broadphase
    // By id. A removed collider leaves a null slot, so that tearing down a scene is linear; the
    // list closes up (keeping the order) before anything walks it.
    std::vector<Collider*> colliders_;
    std::size_t removedColliders_ = 0;     // null slots in colliders_
    std::vector<Collider*> newColliders_;  // registered since the last query; null once removed
    std::size_t insertions_ = 0;           // into the broadphase since its rebuild
    std::vector<Rigidbody*> bodies_;       // by id
    std::unordered_map<const GameObject*, Rigidbody*> bodyOwners_;  // looked up only, never walked
    std::vector<Pair> overlaps_;                                    // sorted
    // Scratch lists of a step's trigger update, kept so that steady steps allocate nothing.
    std::vector<Pair> pairScratch_;
    std::vector<Collider*> touchingScratch_;
    // Moved colliders whose box Bullet's broadphase has not taken yet: swimmers in open water move every
    // step, and Bullet's tree is walked only by sweeps near an obstacle, contact tests and bodies.
    // Their collision objects still hold an older pose: a Bullet object is written only when Bullet is
    // next asked, so a swimmer's move leaves its cold Bullet side untouched.
    std::vector<Collider*> pendingBoxes_;
    int pendingLayers_ = 0;  // the layer bits of those colliders, for the rays that read them
    // Registered triggers and moving colliders (controllers, colliders of bodies) at the last sync of all.
    std::size_t syncedTriggers_ = 0;
    std::size_t syncedMovers_ = 0;
    std::vector<TriggerEvent> pending_;  // delivered in order, then cleared (keeping its room)
    bool delivering_ = false;
    std::uint64_t nextId_ = 1;
};

}  // namespace fw
