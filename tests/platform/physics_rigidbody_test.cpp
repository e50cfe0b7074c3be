/*
 * Checks how bodies move: free fall, drag, rest on a floor, kinematic pushing, forces, teleports,
 * and a body added and removed while the world runs. The fixture supplies a ball with a body and a
 * static floor, and each test steps its own world at 0.02 s and compares positions and velocities
 * with values worked out by hand. Tolerances are wide where contacts settle, and comparisons are
 * exact where nothing may move.
 */
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/world/world.h"

using namespace fw;

namespace physics_rigidbody_test {

class PhysicsBodies : public ::testing::Test {
protected:
    Rigidbody& ball(const std::string& name, glm::vec3 position, float drag = 0.0f) {
        GameObject& object = world.createObject(name);
        object.transform.localPosition = position;
        object.addComponent<SphereCollider>().radius = 0.5f;
        Rigidbody& body = object.addComponent<Rigidbody>();
        body.drag = drag;
        return body;
    }
    // One unit thick and centred at -0.5, so its top lies at height 0 and a resting object's
    // height is half its own size.
    void floor() {
        GameObject& object = world.createObject("Floor");
        object.transform.localPosition = {0.0f, -0.5f, 0.0f};
        object.addComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
    }

    World world;
};

TEST_F(PhysicsBodies, FallUnderGravityAndDragSlowsThem) {
    Rigidbody& free = ball("Free", {0.0f, 100.0f, 0.0f});
    // Five units to the side, so that the two falling balls cannot touch.
    Rigidbody& damped = ball("Damped", {5.0f, 100.0f, 0.0f}, 2.0f);
    world.run(1.0f, 50.0f);
    // Semi-implicit Euler over 50 steps of 0.02 s: 9.81 * 0.02^2 * (50 * 51 / 2) = 5.0.
    EXPECT_NEAR(free.transform().position().y, 95.0f, 0.05f);
    EXPECT_NEAR(free.velocity().y, -9.81f, 0.01f);
    EXPECT_GT(damped.transform().position().y, free.transform().position().y + 1.0f);
    // Drag divides the speed by 1.04 each step, so after 300 steps in all what remains of the
    // start is far below the tolerance.
    world.run(5.0f, 50.0f);
    // Per step v' = v / (1 + d * dt) + g * dt, which settles at g * (1 / d + dt).
    EXPECT_NEAR(damped.velocity().y, -9.81f * (0.5f + 0.02f), 0.01f);
}

TEST_F(PhysicsBodies, ComeToRestOnAStaticCollider) {
    floor();
    Rigidbody& body = ball("Ball", {0.0f, 3.0f, 0.0f});
    world.run(3.0f, 50.0f);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsBodies, CanBeRemovedAndAddedAtRunTime) {
    floor();
    GameObject& item = world.createObject("Item");
    item.transform.localPosition = {0.0f, 2.0f, 0.0f};
    item.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    world.step(0.02f);
    EXPECT_EQ(item.transform.position().y, 2.0f) << "no body, no fall";

    Rigidbody& body = item.addComponent<Rigidbody>();
    world.run(0.3f, 50.0f);
    EXPECT_LT(item.transform.position().y, 1.8f);
    world.destroy(body);
    world.step(0.02f);  // the body goes at the end of this frame
    // Read after the step because the body still exists during it and may move the item once more;
    // from here on the height must not change at all.
    const float midFall = item.transform.position().y;
    world.run(1.0f, 50.0f);
    EXPECT_EQ(item.getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(item.transform.position().y, midFall) << "the item stays where it was";
    RaycastHit hit;
    // Coming from above, the ray meets the item before the floor, so a collider lost along with
    // its body would show as "Floor".
    ASSERT_TRUE(world.physics().Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f,
                                        PhysicsWorld::kAllLayers, &hit));
    EXPECT_EQ(hit.gameObject().name, "Item") << "its collider is a plain static one again";

    item.addComponent<Rigidbody>();
    world.run(2.0f, 50.0f);
    EXPECT_NEAR(item.transform.position().y, 0.25f, 0.05f) << "falls again and lands on the floor";
}

TEST_F(PhysicsBodies, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    floor();
    GameObject& paddle = world.createObject("Paddle");
    paddle.transform.localPosition = {-3.0f, 0.5f, 0.0f};
    paddle.addComponent<BoxCollider>();
    paddle.addComponent<Rigidbody>().isKinematic = true;
    Rigidbody& target = ball("Target", {0.0f, 0.5f, 0.0f});
    for (int i = 0; i < 100; ++i) {
        // Moves at 0.05 / 0.02 = 2.5 units a second. The paddle's face starts at -2.5 and the
        // ball's near side at -0.5, so they meet after about 40 of the 100 steps.
        paddle.transform.localPosition.x += 0.05f;
        world.step(0.02f);
    }
    EXPECT_NEAR(paddle.transform.position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(paddle.transform.position().y, 0.5f, 1e-5f) << "no gravity for kinematic bodies";
    EXPECT_GT(target.transform().position().x, 2.5f) << "pushed ahead";
}

TEST_F(PhysicsBodies, ForcesAndScriptedMoves) {
    Rigidbody& body = ball("Ball", {0.0f, 0.0f, 0.0f});
    body.useGravity = false;
    body.mass = 2.0f;
    body.AddForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // An impulse changes the velocity at once, by 4 / 2 = 2, with no step needed; the plain force
    // below waits for the step.
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);
    body.AddForce({100.0f, 0.0f, 0.0f});  // one step: dv = F / m * dt = 1
    world.step(0.02f);
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-4f);

    body.transform().setPosition({10.0f, 10.0f, 10.0f});
    // Clears the speed of 3 left from the pushes. With gravity off as well, nothing can move the
    // ball, which allows the exact comparison.
    body.setVelocity({});
    world.step(0.02f);
    EXPECT_EQ(body.transform().position(), glm::vec3(10.0f, 10.0f, 10.0f)) << "teleported and held";
}

}  // namespace physics_rigidbody_test
