/*
 * Drives the button, image, animator and camera components in small worlds built in code. Each
 * test makes its own World, sets a component up, moves time on with step or run where time
 * matters, and then reads the component, its transform or the world's log. Failures a game would
 * meet at run time, such as a bad binding or an unknown state, are expected as log lines while the
 * component carries on.
 */
#include <gtest/gtest.h>
#include "platform/reflect/behaviour.h"

#include "platform/animation/animator.h"
#include "platform/camera/camera_shake.h"
#include "platform/camera/chase_camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

using namespace fw;

namespace ui_test {

// A target for button bindings. A binding finds an operation by the name given in describe, so
// Press and Add can be called from a button while "Missing" cannot.
class Counter : public Behaviour<Counter, "Counter"> {
public:
    int presses = 0;
    int total = 0;
    void Press() { ++presses; }
    void Add(int amount) { total += amount; }
    static void describe(Registry<Counter>& r) {
        r.operation("Press", &Counter::Press);
        r.operation("Add", &Counter::Add);
    }
};

}  // namespace ui_test

using namespace ui_test;

TEST(Button, PressInvokesBoundOperationsAndLogsBadBindings) {
    World world;
    GameObject& target = world.createObject("target");
    Counter& counter = target.addComponent<Counter>();
    Button& button = world.createObject("button").addComponent<Button>();
    // Two good bindings, then two bad ones: an unregistered operation and a component the target
    // does not have. Each bad one is logged on its own and press still returns true. The 5 reaches
    // Add from the binding's argument list.
    button.onClick = {{target, "Counter", "Press", {}},
                      {target, "Counter", "Add", {5}},
                      {target, "Counter", "Missing", {}},
                      {target, "Nothing", "Press", {}}};
    EXPECT_TRUE(button.press());
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(counter.total, 5);
    EXPECT_TRUE(world.log().contains("Counter has no operation Missing"));
    EXPECT_TRUE(world.log().contains("Cannot call Nothing.Press: target has no Nothing."));

    button.gameObject().SetActive(false);
    EXPECT_FALSE(button.press()) << "an inactive button cannot be pressed";
    EXPECT_EQ(counter.presses, 1);
}

TEST(Image, CrossFadeIgnoresTheTimeScaleWhenAsked) {
    World world;
    Image& image = world.createObject("cover").addComponent<Image>();
    world.time().setTimeScale(0.0f);
    // The last argument asks for unscaled time; without it the fade would stand still at time
    // scale 0.
    image.CrossFadeAlpha(0.0f, 2.0f, true);
    world.run(1.0f, 50.0f);
    // One second into a two-second fade from 1 to 0 leaves 1 - 1/2 = 0.5. A frame at 50 a second
    // moves alpha by 0.01, so the tolerance allows two frames.
    EXPECT_NEAR(image.drawnAlpha(), 0.5f, 0.02f);
    world.run(1.5f, 50.0f);
    EXPECT_FLOAT_EQ(image.drawnAlpha(), 0.0f);
}

TEST(Animator, PlaysStatesAndFollowsTransitionsOnParameters) {
    AnimatorController controller;
    controller.parameters = {{"move", AnimatorParameterType::Bool, 0},
                             {"jump", AnimatorParameterType::Trigger, 0}};
    AnimatorController::Layer base;
    base.defaultState = "Idle";
    base.states = {{"Idle", 1.0f}, {"Swim", 0.5f}, {"Jump", 0.8f, 1.0f, false}};
    // The empty source name lets the last transition fire from whichever state is playing; below
    // it is taken from Swim.
    base.transitions = {{"Idle", "Swim", {{"move", AnimatorController::ConditionMode::If}}},
                        {"Swim", "Idle", {{"move", AnimatorController::ConditionMode::IfNot}}},
                        {"", "Jump", {{"jump", AnimatorController::ConditionMode::If}}}};
    controller.layers = {base};

    World world;
    Animator* animator = nullptr;
    // The controller is set inside construct so that the animator has it when it wakes, and the
    // default state is current before a frame has run. The controller is declared before the
    // world, so it outlives the animator pointing at it.
    world.construct([&] {
        animator = &world.createObject("beast").addComponent<Animator>();
        animator->controller = &controller;
    });
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("move", true);
    world.step(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Swim");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);
    // "move" is still true here, so the trigger alone causes the change from Swim to Jump.
    animator->SetTrigger("jump");
    world.step(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FALSE(animator->triggerSet("jump")) << "a transition uses up its trigger";

    animator->Play("Idle");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // An unknown state is logged and the one playing stays.
    animator->Play("Nowhere");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(world.log().contains("Animator.Play: state 'Nowhere' could not be found on beast"));
}

TEST(ChaseCamera, SitsBehindAndAboveItsTargetAndShakeReturnsToRest) {
    World world;
    GameObject& beast = world.createObject("beast");
    beast.transform.setPosition({0, 0, 10});
    GameObject& camera = world.createObject("camera");
    ChaseCamera& chase = camera.addComponent<ChaseCamera>();
    chase.target = beast;
    chase.height = 2;
    chase.distance = 5;
    world.step(0.02f);
    // The target faces +Z at z = 10, so 5 behind it and 2 above it is (0, 2, 10 - 5) = (0, 2, 5).
    EXPECT_NEAR(glm::distance(camera.transform.position(), glm::vec3(0, 2, 5)), 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(camera.transform.forward(), glm::vec3(0, 0, 1)), 0.9f);

    // The chase is switched off first, or both components would be writing the camera's position.
    chase.setEnabled(false);
    CameraShake& shake = camera.addComponent<CameraShake>();
    world.step(0.02f);
    EXPECT_NE(camera.transform.localPosition, shake.restPosition());
    world.step(0.02f);
    // With each axis within one amplitude of rest, the furthest offset is the square root of 3,
    // about 1.73 amplitudes, just under this bound.
    EXPECT_LE(glm::distance(camera.transform.localPosition, shake.restPosition()), shake.amplitude * 1.8f);
    shake.setEnabled(false);
    EXPECT_NEAR(glm::distance(camera.transform.position(), glm::vec3(0, 2, 5)), 0.0f, 1e-4f);
}

// The shake's offsets are one fixed sequence, the same whichever compiler built the game: the picture
// tests and every replay of a race see the camera where the last run saw it.
TEST(CameraShake, ShakesThroughTheSameOffsetsOnEveryBuild) {
    World world;
    GameObject& camera = world.createObject("camera");
    CameraShake& shake = camera.addComponent<CameraShake>();
    shake.amplitude = 1.0f;
    const glm::vec3 offsets[] = {{-0.366813f, 0.751414f, -0.033400f}, {-0.988170f, 0.798444f, 0.949518f}};
    // The camera rests at the origin and the amplitude is 1, so its local position is the offset
    // itself. Each offset is taken from rest and not added to the one before.
    for (const glm::vec3& offset : offsets) {
        world.step(0.02f);
        EXPECT_NEAR(glm::distance(camera.transform.localPosition, offset), 0.0f, 1e-5f)
            << camera.transform.localPosition.x << " " << camera.transform.localPosition.y << " "
            << camera.transform.localPosition.z;
    }
}
