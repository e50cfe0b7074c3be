/*
 * Moves character controllers against boxes, triggers and each other, and checks where they stop
 * and what gets reported. The fixture places obstacles and a controller in a fresh world, and a
 * journal beside the controller collects the hits sent during Move. Move acts at once, without a
 * world step, but it sees the other colliders where the last step or syncTransforms left them.
 * Expected positions follow from a radius of 0.5 and a skin of 0.08, which keep a controller's
 * centre 0.58 away from a wall's face.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/world/world.h"

using namespace fw;

namespace physics_controller_test {

class HitJournal : public Component {
public:
    std::vector<ControllerColliderHit> hits;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
};

class PhysicsControllers : public ::testing::Test {
protected:
    BoxCollider& block(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject& object = world.createObject(name);
        object.transform.localPosition = position;
        auto& box = object.addComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    CharacterController& beast(glm::vec3 position) {
        GameObject& object = world.createObject("Beast");
        object.transform.localPosition = position;
        // The journal must sit on the controller's own object to hear its hits. Each call points
        // the member at the newest one, so a second beast would hide the first one's journal.
        journal = &object.addComponent<HitJournal>();
        return object.addComponent<CharacterController>();
    }

    World world;
    HitJournal* journal = nullptr;
};

TEST_F(PhysicsControllers, StopsAtAWallAndNamesIt) {
    BoxCollider& wall = block("Wall", {3.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 10.0f});
    wall.gameObject().tag = "Up";
    HitJournal& wallSide = wall.gameObject().addComponent<HitJournal>();
    CharacterController& controller = beast({0.0f, 0.0f, 0.0f});

    const CollisionFlags flags = controller.Move({5.0f, 0.0f, 0.0f});

    EXPECT_EQ(flags, CollisionFlags::Sides);
    // Wall face at 2.5, radius 0.5, skin 0.08.
    EXPECT_NEAR(controller.transform().position().x, 1.92f, 1e-3f);
    ASSERT_EQ(journal->hits.size(), 1u);
    const ControllerColliderHit& hit = journal->hits[0];
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_EQ(hit.gameObject().tag, "Up");
    EXPECT_EQ(hit.controller, &controller);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-2f);
    EXPECT_EQ(hit.moveDirection, glm::vec3(1.0f, 0.0f, 0.0f));
    // The length asked for, not the 1.92 actually travelled.
    EXPECT_FLOAT_EQ(hit.moveLength, 5.0f);
    EXPECT_TRUE(wallSide.hits.empty()) << "only the moving object hears of the hit";

    // Pressing on: no progress, the hit is reported again.
    controller.Move({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(controller.transform().position().x, 1.92f, 1e-3f);
    EXPECT_EQ(journal->hits.size(), 2u);
}

TEST_F(PhysicsControllers, SlidesAlongAWall) {
    block("Wall", {3.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 40.0f});
    // It starts already touching at skin distance, so the x part of the move is blocked from the
    // beginning and only the 3 along z remains.
    CharacterController& controller = beast({1.92f, 0.0f, 0.0f});
    controller.Move({2.0f, 0.0f, 3.0f});
    const glm::vec3 position = controller.transform().position();
    EXPECT_NEAR(position.x, 1.92f, 1e-2f);
    EXPECT_NEAR(position.z, 3.0f, 0.1f);
    EXPECT_NEAR(position.y, 0.0f, 1e-3f);
}

TEST_F(PhysicsControllers, PassesThroughTriggersAndIgnoresItsOwnColliders) {
    block("Gate", {2.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 10.0f}).isTrigger = true;
    CharacterController& controller = beast({0.0f, 0.0f, 0.0f});
    controller.gameObject().addComponent<CapsuleCollider>();
    GameObject& fin = world.createObject("Fin", &controller.gameObject());
    // The child's box sits just ahead of the controller in the direction of travel, so it would
    // block the move if colliders below the controller's own object were counted.
    fin.transform.localPosition = {0.6f, 0.0f, 0.0f};
    fin.addComponent<BoxCollider>();

    EXPECT_EQ(controller.Move({5.0f, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_NEAR(controller.transform().position().x, 5.0f, 1e-4f);
    EXPECT_TRUE(journal->hits.empty());
}

TEST_F(PhysicsControllers, AnotherControllerIsAnObstacle) {
    GameObject& rival = world.createObject("Rival");
    rival.tag = "AI";
    rival.transform.localPosition = {3.0f, 0.0f, 0.0f};
    rival.addComponent<CharacterController>();
    CharacterController& controller = beast({0.0f, 0.0f, 0.0f});
    controller.Move({5.0f, 0.0f, 0.0f});
    ASSERT_FALSE(journal->hits.empty());
    EXPECT_EQ(journal->hits[0].gameObject().tag, "AI");
    // The rival's surface is at 3 - 0.5 = 2.5, the same place as the wall's face in the first
    // test, and so the result is the same 1.92.
    EXPECT_NEAR(controller.transform().position().x, 1.92f, 1e-2f);
}

TEST_F(PhysicsControllers, LandsOnGroundAndClimbsOnlyLowLedges) {
    block("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    block("Kerb", {6.0f, 0.1f, -5.0f}, {9.0f, 0.2f, 3.0f});  // 0.2 high, below the step offset
    block("Ledge", {6.0f, 0.3f, 5.0f}, {9.0f, 0.6f, 3.0f});  // 0.6 high
    CharacterController& low = beast({0.0f, 3.0f, -5.0f});

    EXPECT_EQ(low.Move({0.0f, -5.0f, 0.0f}), CollisionFlags::Below);
    EXPECT_TRUE(low.isGrounded());
    // The floor's top is at y = 0, so the centre rests at half the height, 1, plus the skin of
    // 0.08. On the kerb, 0.2 higher, that becomes 1.28.
    EXPECT_NEAR(low.transform().position().y, 1.08f, 1e-3f);
    low.Move({3.0f, -0.1f, 0.0f});
    EXPECT_NEAR(low.transform().position().x, 3.0f, 0.05f) << "climbed the kerb";
    EXPECT_NEAR(low.transform().position().y, 1.28f, 0.05f);

    GameObject& other = world.createObject("Walker");
    other.transform.localPosition = {0.0f, 1.08f, 5.0f};
    auto& high = other.addComponent<CharacterController>();
    // A short press downwards makes the controller grounded before it tries the ledge.
    high.Move({0.0f, -0.1f, 0.0f});
    ASSERT_TRUE(high.isGrounded());
    EXPECT_TRUE(hasFlag(high.Move({3.0f, -0.1f, 0.0f}), CollisionFlags::Sides));
    // The ledge is 9 wide around x = 6, so its face is at 1.5, and 1.5 - 0.58 gives 0.92.
    EXPECT_NEAR(high.transform().position().x, 0.92f, 0.05f) << "stopped at the ledge";
    EXPECT_NEAR(high.transform().position().y, 1.08f, 0.05f) << "still on the floor";
}

// Sweeps look for obstacles in a grid of coarse cells first: a small obstacle is met wherever it stands
// against the cells' borders, far out and next to others, after it moved into another cell, and no more
// once it is gone, while its neighbours taken out around it are still met where they are.
TEST_F(PhysicsControllers, MeetsSmallObstaclesWhereverTheyStandAndNotWhereTheyWere) {
    const std::vector<float> stands = {-8.3f, -4.0f, -0.2f, 0.0f, 3.7f, 4.4f, 7.8f, 8.2f, 15.6f, 4000.1f};
    std::vector<BoxCollider*> rocks;
    for (std::size_t lane = 0; lane < stands.size(); ++lane)
        rocks.push_back(&block("Rock", {stands[lane], 0.0f, 3.0f * static_cast<float>(lane)}, glm::vec3(1.0f)));
    // Each run starts 3 before the rock's place and asks for 5. A rock there stops it at 0.5 + 0.5
    // + 0.08 = 1.08 before the centre; with no rock it ends 2 beyond. Lanes lie 3 apart in z, so
    // neighbouring rocks stay out of the way.
    const auto runInto = [&](std::size_t lane) {
        GameObject& object = world.createObject("Swimmer");
        object.transform.localPosition = {stands[lane] - 3.0f, 0.0f, 3.0f * static_cast<float>(lane)};
        CharacterController& swimmer = object.addComponent<CharacterController>();
        swimmer.Move({5.0f, 0.0f, 0.0f});
        swimmer.setEnabled(false);  // out of the way of the next swimmer in its lane
        return swimmer.transform().position().x;
    };
    for (std::size_t lane = 0; lane < stands.size(); ++lane)
        EXPECT_NEAR(runInto(lane), stands[lane] - 1.08f, 1e-2f) << "rock at " << stands[lane];

    rocks[0]->transform().localPosition.x = 30.0f;  // into another cell, and back into lane 0 further on
    rocks[3]->setEnabled(false);
    rocks[4]->setEnabled(false);
    // Move does not pick up changed transforms of other objects by itself; without this call, rock
    // 0 would still be met at its old place.
    world.physics().syncTransforms();
    EXPECT_NEAR(runInto(0), stands[0] + 2.0f, 1e-3f) << "moved away";
    EXPECT_NEAR(runInto(3), stands[3] + 2.0f, 1e-3f) << "taken out";
    for (const std::size_t lane : {1u, 2u, 5u, 6u, 7u, 8u, 9u})
        EXPECT_NEAR(runInto(lane), stands[lane] - 1.08f, 1e-2f) << "rock at " << stands[lane];
    GameObject& mover = world.createObject("Swimmer");
    mover.transform.localPosition = {27.0f, 0.0f, 0.0f};
    mover.addComponent<CharacterController>().Move({5.0f, 0.0f, 0.0f});
    // The moved rock's face is at 29.5, and 0.58 less is 28.92.
    EXPECT_NEAR(mover.transform.position().x, 28.92f, 1e-2f) << "met where it moved to";
}

// The rest of the scene stands where the last step saw it; the controller itself moves from where its
// transform is and is found where it stopped.
TEST_F(PhysicsControllers, MoveSyncsItsOwnControllerAndLeavesItsNewPoseInTheWorld) {
    BoxCollider& wall = block("Wall", {3.0f, 0.0f, 10.0f}, {1.0f, 10.0f, 4.0f});
    CharacterController& controller = beast({0.0f, 0.0f, 0.0f});
    world.step(Time::fixedDeltaTime);
    // Changed after the step and not synced, so the next Move still meets the wall at x = 3. The
    // controller's own new position on the following line counts at once.
    wall.transform().localPosition.x = 30.0f;
    controller.transform().setPosition({0.0f, 0.0f, 10.0f});

    controller.Move({5.0f, 0.0f, 0.0f});
    EXPECT_NEAR(controller.transform().position().x, 1.92f, 1e-3f);
    ASSERT_EQ(journal->hits.size(), 1u);
    EXPECT_EQ(journal->hits[0].collider, &wall);

    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast({-5.0f, 0.0f, 10.0f}, {1.0f, 0.0f, 0.0f}, 20.0f,
                                        PhysicsWorld::kAllLayers, &hit));
    EXPECT_EQ(hit.collider, &controller);
    // The ray starts at x = -5 and meets the controller's surface at 1.92 - 0.5 = 1.42, a distance
    // of 6.42. It finds the new pose although no step came after the Move.
    EXPECT_NEAR(hit.distance, 6.42f, 1e-3f);

    world.step(Time::fixedDeltaTime);
    controller.Move({5.0f, 0.0f, 0.0f});
    // With the wall now known to be at x = 30, the full 5 is added to 1.92.
    EXPECT_NEAR(controller.transform().position().x, 6.92f, 1e-3f) << "the step took the wall away";
}

TEST_F(PhysicsControllers, VelocityIsTheLastDisplacementOverTheStep) {
    CharacterController& controller = beast({0.0f, 0.0f, 0.0f});
    struct Mover : Component {
        CharacterController* controller = nullptr;
        void FixedUpdate() override { controller->Move({0.1f, 0.0f, 0.0f}); }
    };
    controller.gameObject().addComponent<Mover>().controller = &controller;
    world.step(Time::fixedDeltaTime);  // Start
    world.step(Time::fixedDeltaTime);
    // 0.1 per fixed step of 0.02 seconds is 5 units a second.
    EXPECT_NEAR(controller.velocity().x, 5.0f, 1e-3f);
}

TEST_F(PhysicsControllers, MoveOnAnInactiveControllerIsRefused) {
    CharacterController& controller = beast({0.0f, 0.0f, 0.0f});
    controller.setEnabled(false);
    // None is also what an unhindered move returns, so the unchanged position and the log line are
    // what show the refusal.
    EXPECT_EQ(controller.Move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_EQ(controller.transform().position().x, 0.0f);
    EXPECT_TRUE(world.log().contains("CharacterController.Move called on inactive controller"));
}

}  // namespace physics_controller_test
