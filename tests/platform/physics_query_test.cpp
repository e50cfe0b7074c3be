/*
 * Checks what rays, line casts and sphere overlaps report, and when changes to colliders become
 * visible to them. Most tests share a row of three boxes along +Z and ask through two helpers, one
 * giving the name of the first hit and the other its distance. A box is one unit deep unless
 * resized, so one centred at 5 is met at 4.5. Changed poses, sizes, layers and trigger flags are
 * read after a sync or a step, while adding, enabling and disabling count from the next query. The
 * last tests hold world bounds and Bullet's broadphase boxes against computed values.
 */
#include <gtest/gtest.h>

#include <string>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/world/world.h"

using namespace fw;

namespace physics_query_test {

// Along +Z from the origin: "Hint" (trigger, layer 0) at 3, "Near" (layer 8) at 5, "Far" (layer 9) at 10.
class PhysicsQueries : public ::testing::Test {
protected:
    PhysicsQueries() {
        place("Hint", 0, 3.0f).isTrigger = true;
        place("Near", 8, 5.0f);
        place("Far", 9, 10.0f);
    }
    // Returns the collider rather than the object, so that a caller can go on to set its size or
    // trigger flag before the first query registers it.
    BoxCollider& place(const std::string& name, int layer, float z) {
        GameObject& object = world.createObject(name);
        object.layer = layer;
        object.transform.localPosition = {0.0f, 0.0f, z};
        return object.addComponent<BoxCollider>();
    }
    // A miss gives "none", which keeps hits and misses comparable as plain names; hit is read just
    // after a successful cast, since a miss leaves it without a collider to name.
    std::string firstAlong(int mask, float maxDistance = PhysicsWorld::kInfinity, bool hitTriggers = false) {
        RaycastHit hit;
        if (!world.physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, maxDistance, mask, &hit,
                                     hitTriggers))
            return "none";
        return hit.gameObject().name;
    }
    // A miss gives -1, which no real distance can equal, so a lost collider fails the comparison
    // instead of passing as a hit at zero.
    float distanceAlong(int mask) {
        RaycastHit hit;
        const bool hitSomething =
            world.physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, mask, &hit);
        return hitSomething ? hit.distance : -1.0f;
    }

    World world;
};

TEST_F(PhysicsQueries, RaycastHonoursLayerMasksDistanceAndTriggers) {
    struct Case {
        int mask;
        float maxDistance;
        bool hitTriggers;
        const char* expected;
    };
    // The masks show that a filtered box does not block the ray: with layer 9 alone it passes
    // through "Near" to "Far". The distances 4.4 and 4.6 lie on either side of the front face of
    // "Near" at 5 - 0.5 = 4.5.
    const Case cases[] = {
        {PhysicsWorld::kAllLayers, PhysicsWorld::kInfinity, false, "Near"},
        {PhysicsWorld::kAllLayers, PhysicsWorld::kInfinity, true, "Hint"},
        {1 << 9, PhysicsWorld::kInfinity, false, "Far"},
        {1 << 8 | 1 << 9, PhysicsWorld::kInfinity, false, "Near"},
        {1 << 3, PhysicsWorld::kInfinity, true, "none"},
        {PhysicsWorld::kAllLayers, 4.4f, false, "none"},
        {PhysicsWorld::kAllLayers, 4.6f, false, "Near"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstAlong(c.mask, c.maxDistance, c.hitTriggers), c.expected)
            << "mask " << c.mask << " distance " << c.maxDistance << " triggers " << c.hitTriggers;
}

// Layers and the trigger flag may change after a collider entered the physics world; like poses, rays
// see them from the next sync on. Layer 31 is the mask's sign bit; a layer outside 0 to 31 is on no mask.
TEST_F(PhysicsQueries, RaysSeeLayerAndTriggerChangesFromTheNextSync) {
    EXPECT_EQ(firstAlong(1 << 8), "Near");
    world.find("Near")->layer = 31;
    world.physics().syncTransforms();
    EXPECT_EQ(firstAlong(1 << 8), "none");
    EXPECT_EQ(firstAlong(1 << 31), "Near");
    world.find("Near")->layer = 40;
    world.find("Far")->getComponent<BoxCollider>()->isTrigger = true;
    world.physics().syncTransforms();
    // Nothing is left for a ray that skips triggers: "Hint" and now "Far" are triggers, and layer
    // 40 has no bit even in the full mask.
    EXPECT_EQ(firstAlong(PhysicsWorld::kAllLayers), "none");
    EXPECT_EQ(firstAlong(1 << 9, PhysicsWorld::kInfinity, true), "Far");
}

// Colliders added together enter the physics world together at the first query, in an order of their
// own; every one of a row that is not a power of two long must be there.
TEST(PhysicsBatch, EveryColliderAddedInOneFrameIsFound) {
    World world;
    // Between the powers of two 32 and 64, so that a build that halves or pairs the batch has
    // leftovers to deal with.
    constexpr int kRocks = 37;
    for (int i = 0; i < kRocks; ++i) {
        GameObject& rock = world.createObject("Rock" + std::to_string(i));
        rock.transform.localPosition = {3.0f * static_cast<float>(i), 0.0f, 0.0f};
        rock.addComponent<BoxCollider>();
    }
    for (int i = 0; i < kRocks; ++i) {
        RaycastHit hit;
        // The rocks are one wide and stand 3 apart, so a ray straight down at 3 * i can meet rock
        // i and no neighbour. A rock lost from the batch therefore shows up as a miss under its
        // own index.
        const glm::vec3 above{3.0f * static_cast<float>(i), 5.0f, 0.0f};
        ASSERT_TRUE(
            world.physics().Raycast(above, {0.0f, -1.0f, 0.0f}, 10.0f, PhysicsWorld::kAllLayers, &hit))
            << i;
        EXPECT_EQ(hit.gameObject().name, "Rock" + std::to_string(i));
    }
}

TEST_F(PhysicsQueries, HitReportsPointNormalAndDistance) {
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out as 4.5 world units,
    // not 2.25 multiples of the vector given. The normal points back towards the ray's origin.
    ASSERT_TRUE(world.physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 100.0f, 1 << 8, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.collider, world.find("Near")->getComponent<Collider>());
}

TEST_F(PhysicsQueries, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    // The line ends at 4, short of the face of "Near" at 4.5; it does cross "Hint", which as a
    // trigger is left out.
    EXPECT_FALSE(world.physics().Linecast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}));
    EXPECT_TRUE(world.physics().Linecast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 12.0f}, 1 << 9, &hit));
    EXPECT_EQ(hit.gameObject().name, "Far");
    // A line of no length has no direction to cast along and must simply report no hit.
    EXPECT_FALSE(world.physics().Linecast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
}

TEST_F(PhysicsQueries, RaycastAllListsNearestFirst) {
    const auto hits = world.physics().RaycastAll({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 50.0f,
                                                 PhysicsWorld::kAllLayers, true);
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Hint", "Near", "Far"}));
}

// Disabling is seen by the next query with no sync in between, unlike the moves and the new size
// before it.
TEST_F(PhysicsQueries, CollidersFollowMovedTransformsAndLeaveWhenDisabled) {
    GameObject& nearObject = *world.find("Near");
    nearObject.transform.localPosition = {0.0f, 0.0f, 7.0f};
    world.physics().syncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, 1 << 8, &hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);

    nearObject.getComponent<BoxCollider>()->size = {1.0f, 1.0f, 3.0f};
    world.physics().syncTransforms();
    ASSERT_TRUE(world.physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, 1 << 8, &hit));
    // The box is centred at 7 and is now 3 deep, so its face lies at 7 - 1.5 = 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f) << "a resized box is rebuilt";

    nearObject.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(firstAlong(PhysicsWorld::kAllLayers), "Far");
    // Switched on again first, so that the last check depends on the object's active flag alone.
    nearObject.getComponent<BoxCollider>()->setEnabled(true);
    nearObject.SetActive(false);
    EXPECT_EQ(firstAlong(PhysicsWorld::kAllLayers), "Far");
}

// Removing colliders takes each one out of the world's list in place; one enabled again goes back between
// the others, and removing its neighbours afterwards must leave it in the world, following its moves.
TEST_F(PhysicsQueries, ColliderEnabledAgainOutlivesItsRemovedNeighbours) {
    BoxCollider& nearBox = *world.find("Near")->getComponent<BoxCollider>();
    nearBox.setEnabled(false);
    EXPECT_EQ(firstAlong(PhysicsWorld::kAllLayers), "Far");
    nearBox.setEnabled(true);
    world.destroy(*world.find("Hint"));
    world.destroy(*world.find("Far"));
    // Destroyed objects go during the step, so it has to run before the neighbours count as
    // removed.
    world.step(Time::fixedDeltaTime);
    nearBox.transform().localPosition = {0.0f, 0.0f, 7.0f};
    world.physics().syncTransforms();
    // Triggers are included here so that a "Hint" left behind at 3 would be met before "Near" at 7
    // and give itself away.
    EXPECT_EQ(firstAlong(PhysicsWorld::kAllLayers, PhysicsWorld::kInfinity, true), "Near");
    EXPECT_NEAR(distanceAlong(PhysicsWorld::kAllLayers), 6.5f, 1e-4f);
    EXPECT_EQ(firstAlong(1 << 9), "none");
}

// A collider is brought up to date when anything above it moved, though its own transform did not, and
// a collider that stays put keeps its place however many syncs pass.
TEST_F(PhysicsQueries, CollidersFollowTheirParentsMoves) {
    GameObject& nearObject = *world.find("Near");
    GameObject& raft = world.createObject("Raft");
    // The raft stands unturned and unscaled at the origin, so taking "Near" aboard changes nothing
    // in its world pose and the distance stays 4.5.
    nearObject.setParent(&raft, true);
    world.physics().syncTransforms();
    EXPECT_NEAR(distanceAlong(1 << 8), 4.5f, 1e-4f);
    raft.transform.localPosition = {0.0f, 0.0f, 20.0f};
    world.physics().syncTransforms();
    EXPECT_NEAR(distanceAlong(1 << 8), 24.5f, 1e-4f) << "carried along by the raft";
    // The scale stretches the offset as well as the box: the centre goes to 20 + 5 * 2 = 30 and
    // the depth to 2, which puts the face at 29.
    raft.transform.localScale = {1.0f, 1.0f, 2.0f};
    world.physics().syncTransforms();
    // With nothing moved since the last sync, this one must leave the collider where it is.
    world.physics().syncTransforms();
    EXPECT_NEAR(distanceAlong(1 << 8), 29.0f, 1e-4f) << "stretched by the raft, twice as deep";
}

// Bullet's objects take moved poses only when something next reads them: a collider turned at one sync
// and only moved at the next is seen by a ray both turned and moved.
TEST_F(PhysicsQueries, ARayMeetsAColliderTurnedAndThenMovedAsItStandsNow) {
    GameObject& nearObject = *world.find("Near");
    nearObject.getComponent<BoxCollider>()->size = {4.0f, 1.0f, 1.0f};
    world.physics().syncTransforms();
    // At x 1.5 the ray lies inside a box reaching from -2 to 2, but outside the same box once a
    // quarter turn leaves it reaching from -0.5 to 0.5.
    const auto hitsOffCentre = [&] {
        return world.physics().Raycast({1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, 1 << 8);
    };
    EXPECT_TRUE(hitsOffCentre()) << "four wide across the ray's lane";
    nearObject.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    world.physics().syncTransforms();
    // No query comes between the two syncs, so the turn is still pending when the move arrives. If
    // the second sync passed on just the position, the ray would still meet the wide side.
    nearObject.transform.localPosition = {0.0f, 0.0f, 7.0f};
    world.physics().syncTransforms();
    EXPECT_FALSE(hitsOffCentre()) << "turned, it is one wide";
    EXPECT_NEAR(distanceAlong(1 << 8), 5.0f, 1e-4f) << "four deep, centred at 7";
}

TEST_F(PhysicsQueries, QueriesSeeThePosesOfTheLastSync) {
    // Registers the colliders before the move. Without this step they would first enter at the
    // query below, already at their new place, and the old pose could not be observed.
    world.step(Time::fixedDeltaTime);
    GameObject& nearObject = *world.find("Near");
    nearObject.transform.localPosition = {0.0f, 0.0f, 7.0f};
    EXPECT_NEAR(distanceAlong(1 << 8), 4.5f, 1e-4f) << "moved since the step";
    world.step(Time::fixedDeltaTime);
    EXPECT_NEAR(distanceAlong(1 << 8), 6.5f, 1e-4f) << "the step synced it";
    nearObject.transform.localPosition = {0.0f, 0.0f, 8.0f};
    world.physics().syncTransforms();
    EXPECT_NEAR(distanceAlong(1 << 8), 7.5f, 1e-4f) << "and so does an explicit sync";
}

TEST_F(PhysicsQueries, AnAddedOrReactivatedColliderIsSeenAtOnceAsSetUp) {
    world.step(Time::fixedDeltaTime);
    // Added after the step and resized with no sync: the first query must register it with the
    // size it has by then, which puts its face at 2 - 1 = 1.
    BoxCollider& rock = place("Rock", 8, 2.0f);
    rock.size = {1.0f, 1.0f, 2.0f};
    EXPECT_NEAR(distanceAlong(1 << 8), 1.0f, 1e-4f) << "sized right after adding";

    GameObject& rockObject = rock.gameObject();
    rockObject.SetActive(false);
    // Moved while inactive, so the change can reach physics no earlier than the object's return;
    // the face is then at 3 - 1 = 2.
    rockObject.transform.localPosition = {0.0f, 0.0f, 3.0f};
    rockObject.SetActive(true);
    EXPECT_NEAR(distanceAlong(1 << 8), 2.0f, 1e-4f) << "registered again where it now is";

    GameObject& shelf = world.createObject("Shelf");
    shelf.SetActive(false);
    shelf.transform.localPosition = {0.0f, 0.0f, -1.5f};
    // Keeps the local position, so the rock lands at -1.5 + 3 = 1.5 and its face at 0.5. The
    // rock's own transform is untouched, which means the new pose comes from the parent alone.
    rockObject.setParent(&shelf, false);
    shelf.SetActive(true);
    EXPECT_NEAR(distanceAlong(1 << 8), 0.5f, 1e-4f) << "re-parented under a moved object";
}

TEST_F(PhysicsQueries, OverlapSphereFindsTouchingCollidersInIdOrder) {
    std::vector<std::string> names;
    for (Collider* collider :
         world.physics().OverlapSphere({0.0f, 0.0f, 7.5f}, 2.2f, PhysicsWorld::kAllLayers, true))
        names.push_back(collider->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Far"}));
    EXPECT_TRUE(world.physics().OverlapSphere({0.0f, 0.0f, 3.0f}, 0.3f).empty()) << "triggers left out";
}

TEST(PhysicsBounds, FollowScaleRotationAndCentre) {
    World world;
    GameObject& crate = world.createObject("Crate");
    crate.transform.localPosition = {1.0f, 2.0f, 3.0f};
    crate.transform.localScale = {2.0f, 2.0f, 2.0f};
    auto& box = crate.addComponent<BoxCollider>();
    box.size = {1.0f, 2.0f, 3.0f};
    box.center = {0.0f, 0.5f, 0.0f};
    // No sync or step runs in this test, so bounds() has to work from the current transform and
    // fields. The scale applies to the centre offset too: 2 + 0.5 * 2 = 3 in height, and 3 + 3 * 2
    // / 2 = 6 for the far z.
    EXPECT_NEAR(box.bounds().center.y, 3.0f, 1e-4f);
    EXPECT_NEAR(box.bounds().size.x, 2.0f, 1e-4f);
    EXPECT_NEAR(box.bounds().max().z, 6.0f, 1e-4f);

    // A quarter turn about y swaps the x and z extents: the scaled depth of 6 now lies along x.
    crate.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(box.bounds().size.x, 6.0f, 1e-3f);
    EXPECT_NEAR(box.bounds().size.z, 2.0f, 1e-3f);

    GameObject& ball = world.createObject("Ball");
    auto& sphere = ball.addComponent<SphereCollider>();
    sphere.radius = 1.5f;
    EXPECT_NEAR(sphere.bounds().extents().x, 1.5f, 1e-4f);

    auto& capsule = world.createObject("Pill").addComponent<CapsuleCollider>();
    // Direction 2 lays the capsule along z. The height includes the round caps, so z measures 3
    // rather than 4, and the other axes measure twice the radius.
    capsule.direction = 2;
    capsule.radius = 0.5f;
    capsule.height = 3.0f;
    EXPECT_NEAR(capsule.bounds().size.z, 3.0f, 1e-4f);
    EXPECT_NEAR(capsule.bounds().size.y, 1.0f, 1e-4f);
}

// The physics world boxes a moved collider itself, from the shape's extent where the collider is unturned;
// Bullet's broadphase must hold exactly the box Bullet would give the shape at that pose, bit for bit, for
// every shape and for turned and unturned poses, or queries and sweeps would see other candidates.
TEST(PhysicsBroadphaseBoxes, AMovedColliderHasTheBoxBulletGivesItsShapeAtItsPose) {
    struct Case {
        const char* shape;
        glm::quat rotation;
    };
    const glm::quat turned = glm::angleAxis(glm::radians(37.0f), glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)));
    // glm takes w first, so this is the identity rotation.
    const glm::quat unturned{1.0f, 0.0f, 0.0f, 0.0f};
    for (const Case& c : {Case{"box", unturned}, Case{"box", turned}, Case{"sphere", unturned},
                          Case{"capsule x", unturned}, Case{"capsule y", turned}, Case{"capsule z", unturned},
                          Case{"controller", unturned}, Case{"controller", turned}}) {
        SCOPED_TRACE(std::string(c.shape) + (c.rotation == unturned ? ", unturned" : ", turned"));
        World world;
        GameObject& object = world.createObject("Shape");
        object.transform.localPosition = {1.37f, -0.61f, 2.93f};
        object.transform.localRotation = c.rotation;
        // Uneven scale, offset centre and odd sizes make the products inexact in floating point,
        // so a sum done in another order is likely to show as a differing last bit.
        object.transform.localScale = {1.3f, 0.7f, 1.1f};
        const std::string shape = c.shape;
        Collider* collider = nullptr;
        if (shape == "box") {
            auto& box = object.addComponent<BoxCollider>();
            box.size = {1.7f, 0.3f, 2.9f};
            box.center = {0.2f, -0.4f, 0.1f};
            collider = &box;
        } else if (shape == "sphere") {
            collider = &object.addComponent<SphereCollider>();
        } else if (shape == "controller") {
            collider = &object.addComponent<CharacterController>();
        } else {
            auto& capsule = object.addComponent<CapsuleCollider>();
            capsule.direction = shape == "capsule x" ? 0 : shape == "capsule y" ? 1 : 2;
            capsule.radius = 0.37f;
            capsule.height = 3.1f;
            collider = &capsule;
        }
        // Registers the collider at its first pose, so that the positions below go through the
        // path for moved colliders and not the one for new ones.
        world.physics().syncTransforms();
        for (const glm::vec3 moved : {glm::vec3(-7.13f, 0.33f, 101.7f), glm::vec3(1234.567f, -89.01f, -0.003f)}) {
            object.transform.localPosition = moved;
            world.physics().syncTransforms();
            // The sphere is far from both test positions; the query is made for its effect on the
            // pending boxes and its result does not matter.
            world.physics().OverlapSphere({0.0f, 1e4f, 0.0f}, 0.1f);  // walks the broadphase: its boxes are in

            const btCollisionObject& bullet = *collider->collisionObject();
            const Collider::Pose pose = collider->worldPose();
            // Bullet takes w last, unlike glm. The basis is built from the collider's own pose and
            // compared exactly, so a matrix reached by another route would fail.
            const btMatrix3x3 basis(btQuaternion(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w));
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column)
                    EXPECT_EQ(bullet.getWorldTransform().getBasis()[row][column], basis[row][column]);
                EXPECT_EQ(bullet.getWorldTransform().getOrigin()[row], pose.center[row]) << "origin " << row;
            }
            btVector3 low;
            btVector3 high;
            bullet.getCollisionShape()->getAabb(bullet.getWorldTransform(), low, high);
            // Bullet widens a shape's box by this threshold on each side when it refreshes an
            // object's box. It is added after getAabb(), as Bullet does, because another order
            // could round differently.
            const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
            low -= margin;
            high += margin;
            const btBroadphaseProxy& proxy = *bullet.getBroadphaseHandle();
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(proxy.m_aabbMin[axis], low[axis]) << "axis " << axis;
                EXPECT_EQ(proxy.m_aabbMax[axis], high[axis]) << "axis " << axis;
            }
        }
    }
}

}  // namespace physics_query_test
