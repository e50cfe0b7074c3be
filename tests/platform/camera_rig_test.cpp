/*
 * Builds a small world with two virtual cameras under one root and a separate camera whose brain
 * films through one of them. The tests change priorities, targets or enabled states, step the
 * world, and only then read which camera is live and where the brain's own transform stands.
 */
#include <gtest/gtest.h>

#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/world/world.h"

using namespace fw;

namespace {

constexpr float kFrame = 1.0f / 50.0f;

struct Rig {
    GameObject* root;
    CameraBrain* brain;
    VirtualCamera* wide;
    VirtualCamera* close;
};

// Adds close after wide and leaves both priorities alone, so close counts as the latest enabled
// until a test changes that. The returned pointers refer to objects the world holds, so the rig
// must not outlive it.
Rig makeRig(World& world) {
    Rig rig{};
    rig.root = &world.createObject("CineCams");
    GameObject& wide = world.createObject("Wide", rig.root);
    wide.transform.localPosition = {0, 10, -10};
    rig.wide = &wide.addComponent<VirtualCamera>();
    GameObject& close = world.createObject("Close", rig.root);
    rig.close = &close.addComponent<VirtualCamera>();
    rig.close->followOffset = {0, 1, -2};
    GameObject& camera = world.createObject("CutSceneCamera");
    rig.brain = &camera.addComponent<CameraBrain>();
    rig.brain->rig = rig.root;
    return rig;
}

TEST(CameraRig, BrainFilmsThroughTheHighestPriorityAndFollowsItsTargets) {
    World world;
    const Rig rig = makeRig(world);
    GameObject& actor = world.createObject("Actor");
    actor.transform.localPosition = {3, 0, 4};
    rig.wide->priority = 5;
    rig.close->priority = 20;
    rig.close->setFollow(&actor);
    rig.close->setLookAt(&actor);
    world.step(kFrame);
    EXPECT_EQ(rig.brain->liveCamera(), rig.close);
    // The follow offset is added to the actor's position: {3, 0, 4} plus {0, 1, -2} gives {3, 1,
    // 2}.
    EXPECT_NEAR(glm::distance(rig.brain->transform().position(), glm::vec3(3, 1, 2)), 0.0f, 1e-4f);
    actor.transform.localPosition = {-5, 0, 0};
    world.step(kFrame);
    EXPECT_NEAR(glm::distance(rig.brain->transform().position(), glm::vec3(-5, 1, -2)), 0.0f, 1e-4f);
    const glm::vec3 toActor = glm::normalize(actor.transform.position() - rig.brain->transform().position());
    EXPECT_GT(glm::dot(rig.brain->transform().forward(), toActor), 0.999f);

    rig.close->gameObject().SetActive(false);
    world.step(kFrame);
    EXPECT_EQ(rig.brain->liveCamera(), rig.wide) << "the next in priority takes over";
    EXPECT_EQ(rig.brain->transform().position(), glm::vec3(0, 10, -10)) << "an unfollowing shot stays put";
}

TEST(CameraRig, AmongEqualPrioritiesTheLatestEnabledIsLive) {
    World world;
    const Rig rig = makeRig(world);
    world.step(kFrame);
    EXPECT_EQ(rig.brain->liveCamera(), rig.close);
    world.step(kFrame);
    // Off and on again with no step between still makes wide the latest enabled.
    rig.wide->setEnabled(false);
    rig.wide->setEnabled(true);
    world.step(kFrame);
    EXPECT_EQ(rig.brain->liveCamera(), rig.wide);
}

}  // namespace
