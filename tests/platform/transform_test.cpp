#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/world/world.h"

using namespace fw;

namespace {

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

// World reads come from a cache, yet every change up the chain shows at once: a write to an ancestor's
// local fields, a new parent, a world-space set through a turned and scaled parent.
TEST(Transform, CachedWorldPoseFollowsEveryChangeUpTheChain) {
    World world;
    GameObject& root = world.createObject("root");
    GameObject& middle = world.createObject("middle", &root);
    GameObject& leaf = world.createObject("leaf", &middle);
    middle.transform.localPosition = {0.0f, 0.0f, 2.0f};
    leaf.transform.localPosition = {1.0f, 0.0f, 0.0f};
    expectNear(leaf.transform.position(), {1.0f, 0.0f, 2.0f});

    root.transform.localPosition = {10.0f, 0.0f, 0.0f};
    expectNear(leaf.transform.position(), {11.0f, 0.0f, 2.0f});
    root.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    root.transform.localScale = glm::vec3(2.0f);
    expectNear(leaf.transform.position(), {14.0f, 0.0f, -2.0f});
    expectNear(leaf.transform.forward(), {1.0f, 0.0f, 0.0f});

    leaf.transform.setPosition({0.0f, 5.0f, 0.0f});
    expectNear(leaf.transform.position(), {0.0f, 5.0f, 0.0f});
    expectNear(middle.transform.inverseTransformPoint({0.0f, 5.0f, 0.0f}), leaf.transform.localPosition);
    middle.transform.localPosition.y = 1.0f;  // a write to one component of a field
    expectNear(leaf.transform.position(), {0.0f, 7.0f, 0.0f});

    GameObject& other = world.createObject("other");
    other.transform.localPosition = {0.0f, -3.0f, 0.0f};
    leaf.setParent(&other, false);
    expectNear(leaf.transform.position(), leaf.transform.localPosition + glm::vec3(0.0f, -3.0f, 0.0f));
}
