/*
 * Checks how stick and key input become walking, and how the on-screen joystick turns a pointer
 * into a direction. The Walking tests add a camera, a joystick and the movement component to a
 * story stage, register the first two with the game manager and let the character settle before
 * any input. Input is set first and then time is run, since its effect is read from the walker's
 * position, its facing and the animator's "speed". The last test needs only a joystick in a bare
 * world, stepped frame by frame.
 */
#include <gtest/gtest.h>

#include "platform/physics/character_controller.h"
#include "platform/ui/joystick.h"
#include "story_stage.h"
#include "tasks/player_movement.h"

using namespace tasks_test;

namespace {

// The character walks on the stage's floor; the level camera looks along `view`.
class Walking : public ::testing::Test {
protected:
    Walking() : stage(world) {
        world.construct([&] {
            camera = &world.createObject("Camera");
            stickObject = &world.createObject("Joystick");
            stick = &stickObject->addComponent<fw::Joystick>();
            stick->screenRect = {40.0f, 40.0f, 200.0f, 200.0f};
            walk = &stage.walker->addComponent<PlayerMovement>();
        });
        stage.manager->playerJoyStick = stickObject;
        stage.manager->playerCamera = camera;
        stage.run(0.5f);  // settles on the floor
    }
    // Only the direction of the view counts: the target is offset from wherever the camera stands.
    void look(glm::vec3 view) { camera->transform.lookAt(camera->transform.position() + view); }
    glm::vec3 at() const { return stage.walker->transform.position(); }

    fw::World world;
    StoryStage stage;
    fw::GameObject* camera = nullptr;
    fw::GameObject* stickObject = nullptr;
    fw::Joystick* stick = nullptr;
    PlayerMovement* walk = nullptr;
};

TEST_F(Walking, StickPushesRelativeToTheCameraAndTheCharacterFacesItsWay) {
    struct Case {
        glm::vec3 view;
        glm::vec2 push;
        glm::vec3 expected;  // direction walked
    };
    // The push is read in the camera's terms: forward with a view along +x walks +x, and right
    // with a view along +z walks +x. The third view also tilts down, which must neither slow the
    // walk nor push the character into the floor.
    for (const Case c : {Case{{0, 0, 1}, {0, 1}, {0, 0, 1}}, Case{{1, 0, 0}, {0, 1}, {1, 0, 0}},
                         Case{{0, -0.5f, 1}, {1, 0}, {1, 0, 0}}, Case{{0, 0, 1}, {-1, 0}, {-1, 0, 0}}}) {
        look(c.view);
        const glm::vec3 from = at();
        stick->Hold(c.push.x, c.push.y);
        // Exactly one second, so the distance covered can be compared with walkSpeed directly.
        stage.run(1.0f);
        stick->Hold(0.0f, 0.0f);
        const glm::vec3 moved = at() - from;
        EXPECT_NEAR(glm::length(moved), walk->walkSpeed, 0.1f) << "a full push walks at walkSpeed";
        EXPECT_GT(glm::dot(glm::normalize(moved), c.expected), 0.999f);
        EXPECT_GT(glm::dot(stage.walker->transform.forward(), c.expected), 0.999f) << "faces where it goes";
        EXPECT_NEAR(at().y, 0.0f, 0.1f) << "stays on the floor";
        // Half a second with the stick centred: the character may drift less than 1 cm.
        stage.run(0.5f);
        EXPECT_LT(glm::distance(at(), from + moved), 0.01f) << "stops when let go";
    }
    EXPECT_EQ(stage.animator->GetFloat("speed"), 0.0f);
}

TEST_F(Walking, KeysWalkAndGravityBringsItDown) {
    look({0, 0, 1});
    stage.walker->transform.setPosition({0.0f, 3.0f, 0.0f});
    stage.run(1.5f);
    EXPECT_NEAR(at().y, 0.0f, 0.1f) << "fell onto the floor";
    EXPECT_TRUE(stage.walker->getComponent<fw::CharacterController>()->isGrounded());
    world.input().pressKey(fw::KeyCode::D);
    // Two keys together make a push of (1, 1), about 1.41 long, which has to be cut to 1; the
    // "speed" checked below is that length.
    world.input().pressKey(fw::KeyCode::UpArrow);
    stage.run(0.5f);
    EXPECT_NEAR(stage.animator->GetFloat("speed"), 1.0f, 1e-5f);
    world.input().releaseKey(fw::KeyCode::D);
    world.input().releaseKey(fw::KeyCode::UpArrow);
    stage.run(0.1f);
    EXPECT_GT(at().x, 0.5f);
    EXPECT_GT(at().z, 0.5f);
    EXPECT_NEAR(at().x, at().z, 0.05f) << "diagonal at most a full push";
    // Half a second at a full push covers 0.5 * walkSpeed. Without the cut the diagonal would
    // cover about 0.71 * walkSpeed, so 0.6 tells the two apart.
    EXPECT_LT(glm::length(glm::vec2(at().x, at().z)), walk->walkSpeed * 0.6f);
}

TEST(Joystick, PointerTakesTheStickInsideItsRectangleAndHeldPushesWin) {
    fw::World world;
    fw::Joystick& stick = world.createObject("Stick").addComponent<fw::Joystick>();
    stick.screenRect = {0.0f, 0.0f, 200.0f, 200.0f};
    fw::Input& input = world.input();
    input.moveMouse({300.0f, 100.0f});
    input.pressMouse(0);
    world.step(0.02f);
    EXPECT_EQ(stick.direction(), glm::vec2(0.0f)) << "went down outside";
    // The button has to come up for a frame first, because a drag belongs to the place where it
    // began and a press from outside never takes the stick.
    input.releaseMouse(0);
    world.step(0.02f);
    // The rectangle's centre is (100, 100) and its half width 100, so 50 to the right gives 50 /
    // 100 = 0.5.
    input.moveMouse({150.0f, 100.0f});
    input.pressMouse(0);
    world.step(0.02f);
    EXPECT_NEAR(stick.direction().x, 0.5f, 1e-5f);
    // Outside the rectangle, but the press began inside, so the stick still follows. The offset of
    // 300 would give a length of 3, limited to 1.
    input.moveMouse({100.0f, 400.0f});
    world.step(0.02f);
    EXPECT_NEAR(glm::length(stick.direction()), 1.0f, 1e-5f) << "at most a full push";
    // The mouse is still down and dragging here, so this shows the held push taking precedence,
    // and at once, without a step.
    stick.Hold(-1.0f, 0.0f);
    EXPECT_EQ(stick.direction(), glm::vec2(-1.0f, 0.0f));
    stick.Release();
    input.releaseMouse(0);
    world.step(0.02f);
    EXPECT_EQ(stick.direction(), glm::vec2(0.0f));
}

}  // namespace
