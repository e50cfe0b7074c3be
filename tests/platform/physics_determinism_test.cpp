/*
 * Runs one busy scene twice and demands exactly the same result. simulate() builds a fresh world,
 * lets it run and returns its events and final poses by value; the test calls it twice, with an
 * unrelated world alive during the second call, and compares the outcomes. Trigger events and
 * controller hits go through the journals into one list per run, so their order across objects is
 * compared as well as their content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/world/world.h"

using namespace fw;

namespace physics_determinism_test {

// The middle sign tells the event: ">" for an enter, "<" for an exit, "!" for a controller hit.
// The handlers write through the pointer, so simulate() sets it as soon as the component is added.
class EventJournal : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    void OnTriggerEnter(Collider& other) override {
        journal->push_back(gameObject().name + ">" + other.gameObject().name);
    }
    void OnTriggerExit(Collider& other) override {
        journal->push_back(gameObject().name + "<" + other.gameObject().name);
    }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        journal->push_back(gameObject().name + "!" + hit.gameObject().name);
    }
};

class Swim : public Component {
public:
    void FixedUpdate() override { getComponent<CharacterController>()->Move({0.0f, -0.05f, 0.15f}); }
};

// A pile of balls dropped onto a ramp, a swimmer crossing gates into a wall; returns every pose and
// event.
struct Outcome {
    std::vector<std::string> events;
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
};

Outcome simulate() {
    // Declared before the world and so destroyed after it: the journals keep a pointer to its
    // events for as long as the world lives.
    Outcome outcome;
    World world;
    GameObject& ramp = world.createObject("Ramp");
    ramp.transform.localRotation = glm::angleAxis(glm::radians(15.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    ramp.addComponent<BoxCollider>().size = {30.0f, 1.0f, 30.0f};
    for (int i = 0; i < 5; ++i) {
        GameObject& gate = world.createObject("Gate" + std::to_string(i));
        gate.transform.localPosition = {0.0f, 2.0f, 2.0f * static_cast<float>(i)};
        auto& box = gate.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {8.0f, 8.0f, 0.5f};
        gate.addComponent<EventJournal>().journal = &outcome.events;
    }
    std::vector<GameObject*> balls;
    for (int i = 0; i < 12; ++i) {
        GameObject& ball = world.createObject("Ball" + std::to_string(i));
        // One unit of height per ball exceeds the 0.8 diameter, so the balls start apart, though
        // their columns are just 0.3 from each other. Ball5, for example, starts at x 0.3, y 9, z
        // 1.
        ball.transform.localPosition = {0.3f * static_cast<float>(i % 4), 4.0f + static_cast<float>(i),
                                        0.2f * i};
        ball.addComponent<SphereCollider>().radius = 0.4f;
        ball.addComponent<Rigidbody>().drag = 0.1f;
        balls.push_back(&ball);
    }
    GameObject& swimmer = world.createObject("Swimmer");
    swimmer.transform.localPosition = {3.0f, 3.0f, -1.0f};
    swimmer.addComponent<CharacterController>();
    swimmer.addComponent<EventJournal>().journal = &outcome.events;
    swimmer.addComponent<Swim>();
    world.run(4.0f, 60.0f);
    // The swimmer goes in last, so index 0 stays Ball0, whose height the test checks.
    balls.push_back(&swimmer);
    for (GameObject* object : balls) {
        outcome.positions.push_back(object->transform.position());
        outcome.rotations.push_back(object->transform.rotation());
    }
    return outcome;
}

TEST(PhysicsDeterminism, SameInputsGiveIdenticalPosesAndEvents) {
    const Outcome first = simulate();
    World unrelated;  // other worlds in between must not matter
    unrelated.createObject("Noise").addComponent<BoxCollider>();
    const Outcome second = simulate();
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.positions, second.positions);
    EXPECT_EQ(first.rotations, second.rotations);
    // Two empty journals would compare equal as well, so the scene has to prove that something
    // happened. Ball0 starts at height 4, which makes a height below 3 proof of a fall.
    EXPECT_GE(first.events.size(), 4u) << "the scene really produced events";
    EXPECT_LT(first.positions[0].y, 3.0f) << "and the balls really fell";
}

}  // namespace physics_determinism_test
