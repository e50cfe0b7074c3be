#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include <btBulletCollisionCommon.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/world/world.h"

using namespace fw;

namespace physics_stand_by_test {

BoxCollider& boxAt(World& world, const std::string& name, float z, bool active) {
    GameObject& object = world.createObject(name);
    object.SetActive(active);
    object.transform.localPosition = {0.0f, 0.0f, z};
    BoxCollider& box = object.addComponent<BoxCollider>();
    box.size = {2.0f, 2.0f, 1.0f};
    return box;
}

std::string nameOf(const Collider* collider) {
    return collider ? collider->gameObject().name : "none";
}

// An object coming on (a level) gives the colliders of its switched-off parts (a later stage) their
// Bullet side, but they take their ids (the order of results and trigger events) when they come on;
// an object that never comes on costs nothing.
TEST(PhysicsStandBy, AnObjectComingOnStandsByItsSwitchedOffPartsAndTheyTakeTheirIdsWhenOn) {
    World world;
    GameObject& level = world.createObject("Level");
    level.SetActive(false);
    GameObject& stage = world.createObject("Stage", &level);
    stage.SetActive(false);
    GameObject& gate = world.createObject("Later", &stage);
    gate.transform.localPosition = {0.0f, 0.0f, 5.0f};
    BoxCollider& later = gate.addComponent<BoxCollider>();
    later.size = {2.0f, 2.0f, 1.0f};
    const BoxCollider& now = boxAt(world, "Now", 8.0f, true);
    world.step(0.02f);
    EXPECT_EQ(later.collisionObject(), nullptr);

    level.SetActive(true);
    ASSERT_NE(later.collisionObject(), nullptr);
    EXPECT_FALSE(later.registered());
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f,
                                        PhysicsWorld::kAllLayers, &hit));
    EXPECT_EQ(nameOf(hit.collider), "Now") << "a collider standing by meets no query";

    stage.SetActive(true);
    EXPECT_LT(now.id(), later.id());
    ASSERT_TRUE(world.physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f,
                                        PhysicsWorld::kAllLayers, &hit));
    EXPECT_EQ(nameOf(hit.collider), "Later");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

// A collider coming on from standing by has the box Bullet gives a collider added only then, so that a
// scene plays the same whether its later stages stood by or not.
TEST(PhysicsStandBy, ACollidersFirstBoxIsTheSameWhetherItStoodByOrNot) {
    const auto boxOnceOn = [](bool stoodBy) {
        World world;
        BoxCollider& box = boxAt(world, "Gate", 5.0f, false);
        if (stoodBy) world.physics().standBy(box);
        box.gameObject().transform.localPosition = {1.0f, 0.5f, 7.0f};
        box.gameObject().SetActive(true);
        world.physics().syncTransforms();
        const btBroadphaseProxy& proxy = *box.collisionObject()->getBroadphaseHandle();
        const btVector3& low = proxy.m_aabbMin;
        const btVector3& high = proxy.m_aabbMax;
        return std::array<float, 6>{low.x(), low.y(), low.z(), high.x(), high.y(), high.z()};
    };
    EXPECT_EQ(boxOnceOn(true), boxOnceOn(false));
}

// Two equal boxes in one place: the ray and the sweep that meet both report the one that came on
// first (the lower id), whichever of the two entered Bullet's trees first.
TEST(PhysicsStandBy, EquallyNearCollidersGoToTheLowerIdWhateverOrderTheTreesHoldThemIn) {
    for (const bool firstInTreeFirst : {true, false}) {
        SCOPED_TRACE(firstInTreeFirst ? "first on entered first" : "first on entered last");
        World world;
        BoxCollider& first = boxAt(world, "First", 5.0f, false);
        BoxCollider& second = boxAt(world, "Second", 5.0f, false);
        world.physics().standBy(firstInTreeFirst ? first : second);
        world.physics().standBy(firstInTreeFirst ? second : first);
        first.gameObject().SetActive(true);
        second.gameObject().SetActive(true);
        const GameObject& mover = world.createObject("Mover");

        RaycastHit hit;
        ASSERT_TRUE(world.physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f,
                                            PhysicsWorld::kAllLayers, &hit));
        EXPECT_EQ(nameOf(hit.collider), "First");
        const std::optional<RaycastHit> swept =
            world.physics().SphereCast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 0.5f, mover);
        ASSERT_TRUE(swept);
        EXPECT_EQ(nameOf(swept->collider), "First");
    }
}

}  // namespace physics_stand_by_test
