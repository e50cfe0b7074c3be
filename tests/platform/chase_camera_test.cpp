#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/camera/chase_camera.h"
#include "platform/physics/box_collider.h"
#include "platform/world/world.h"

using namespace fw;

namespace {

constexpr float kChaseFrame = 1.0f / 50.0f;

// A walker at the origin facing +Z, filmed 6 m behind and 3 m above by a chase camera with the given
// follow settings.
struct Follow {
    explicit Follow(float turnRate, float sharpness = 0.0f, float clearance = 0.0f) {
        walker = &world.createObject("Walker");
        chase = &world.createObject("Camera").addComponent<ChaseCamera>();
        chase->target = walker;
        chase->distance = 6.0f;
        chase->height = 3.0f;
        chase->turnRate = turnRate;
        chase->followSharpness = sharpness;
        chase->clearance = clearance;
        world.step(kChaseFrame);
    }
    void face(float degrees) {
        walker->transform.setRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    }
    // Frames in which the walker walks on along their heading, or stands.
    void frames(int count, bool walking = true) {
        for (int frame = 0; frame < count; ++frame) {
            if (walking)
                walker->transform.setPosition(walker->transform.position() +
                                              walker->transform.forward() * 0.05f);
            world.step(kChaseFrame);
        }
    }
    // Degrees about up from the walker to the camera, 180 straight behind a walker facing +Z.
    float cameraBearing() const {
        const glm::vec3 back = chase->transform().position() - walker->transform.position();
        return glm::degrees(std::atan2(back.x, back.z));
    }
    World world;
    GameObject* walker = nullptr;
    ChaseCamera* chase = nullptr;
};

}  // namespace

// A walker who swings round in an instant (a tapped key, a flick of the stick) swings the view only as
// far as the turn rate allows while they walk; walking on, the view comes round behind them, and a
// walker turning on the spot leaves it where it is.
TEST(ChaseCamera, ATurnRateLimitsHowFastTheViewSwingsRoundBehindAWalkingTarget) {
    Follow rigid(0.0f);
    Follow steady(90.0f);
    for (Follow* follow : {&rigid, &steady}) {
        follow->face(90.0f);
        follow->frames(5);  // 0.1 s
    }
    EXPECT_NEAR(std::abs(rigid.cameraBearing()), 90.0f, 0.5f) << "without a rate it whips round at once";
    EXPECT_NEAR(std::abs(steady.cameraBearing()), 171.0f, 0.5f) << "9 degrees in 0.1 s at 90 a second";
    steady.frames(50, false);
    EXPECT_NEAR(std::abs(steady.cameraBearing()), 171.0f, 0.5f)
        << "standing, the walker is not followed round";
    steady.frames(55);
    EXPECT_NEAR(std::abs(steady.cameraBearing()), 90.0f, 0.5f);
    const float before = steady.cameraBearing();
    steady.face(-170.0f);  // 100 degrees on the short way round, 260 on the long one
    steady.frames(1);
    EXPECT_NEAR(steady.cameraBearing() - before, 1.8f, 0.05f);
}

TEST(ChaseCamera, EasesTowardsItsSpotAndStartsThereWhenEnabled) {
    Follow eased(0.0f, 5.0f);
    EXPECT_NEAR(glm::distance(eased.chase->transform().position(), glm::vec3(0, 3, -6)), 0.0f, 1e-4f);
    eased.walker->transform.setPosition({0, 0, 10});
    eased.world.step(kChaseFrame);
    const float firstStep = eased.chase->transform().position().z - (-6.0f);
    EXPECT_NEAR(firstStep, 10.0f * (1.0f - std::exp(-5.0f * kChaseFrame)), 1e-3f) << "a share of the way";
    eased.world.run(2.0f, 50.0f);
    EXPECT_NEAR(eased.chase->transform().position().z, 4.0f, 0.01f);
    eased.walker->transform.setPosition({0, 0, 50});
    eased.chase->setEnabled(false);
    eased.chase->setEnabled(true);
    eased.world.step(kChaseFrame);
    EXPECT_NEAR(eased.chase->transform().position().z, 44.0f, 1e-3f) << "re-enabled, it cuts to its spot";
}

TEST(ChaseCamera, KeepsItsClearanceOutOfAWallBehindTheTarget) {
    Follow clear(0.0f, 0.0f, 0.5f);
    GameObject& wall = clear.world.createObject("Wall");
    wall.transform.setPosition({0, 2, -4});
    wall.addComponent<BoxCollider>().size = {10, 6, 1};
    clear.world.step(kChaseFrame);
    const glm::vec3 camera = clear.chase->transform().position();
    EXPECT_GT(camera.z, -3.5f + 0.5f - 1e-3f) << "the sphere stays in front of the wall's face";
    EXPECT_LT(camera.z, -2.5f);
    EXPECT_GT(camera.y, 1.5f) << "pulled in along the line to the target, not dropped";
    clear.world.destroy(wall);
    clear.world.step(kChaseFrame);  // gone at the end of this frame
    clear.world.step(kChaseFrame);
    EXPECT_NEAR(glm::distance(clear.chase->transform().position(), glm::vec3(0, 3, -6)), 0.0f, 1e-4f);
}
