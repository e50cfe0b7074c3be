/*
 * Builds ready-made objects in a world the caller owns and returns references to them, so a test
 * can adjust a character, floor, player or trigger volume before it steps the world. The
 * references are good only as long as that world. The walkers share one animator controller, and
 * the floor is placed so that characters put at height 0 stand on its top.
 */
#pragma once

#include <string>

#include "characters/human_ai_movement.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/walkable_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/world/world.h"

// Small scenes for the non-player characters: a walkable floor, characters with an agent and an
// animator whose controller has the states and parameters the components use, and a player capsule.
namespace characters_test {

// Length of one step in seconds, 0.02, the same rate as a run at 50 frames a second.
constexpr float kFrame = 1.0f / 50.0f;

// Built once, on the first call, and kept until the program ends. Animators are given its address,
// so it must outlive the worlds; it is const because the walkers share it.
inline const fw::AnimatorController& humanController() {
    static const fw::AnimatorController controller = [] {
        fw::AnimatorController made;
        made.name = "human";
        for (const char* name : {"Vertical"})
            made.parameters.push_back({name, fw::AnimatorParameterType::Float, 0});
        for (const char* name : {"Run", "sitting", "Sleeping"})
            made.parameters.push_back({name, fw::AnimatorParameterType::Bool, 0});
        fw::AnimatorController::Layer base;
        base.name = "Base";
        // Characters therefore start in Idle, the state in which one that is sent somewhere sets
        // off at once.
        base.defaultState = "Idle";
        for (const char* state : {"Idle", "Walk", "Enter", "Sitting2", "Sitting3", "OfficeSitting",
                                  "GoingAsleep", "BenchLieDown"})
            base.states.push_back({state, 1.0f, 1.0f, true});
        // The layer is copied into the controller, so its states have to be filled in before this
        // line.
        made.layers.push_back(base);
        return made;
    }();
    return controller;
}

// With the centre at -0.5 and a height of 1 the top lies at 0, and 40 by 40 reaches 20 each way.
// Another height moves the top: 2 would put it at 0.5.
inline fw::GameObject& floorBox(fw::World& world, glm::vec3 size = {40, 1, 40}) {
    fw::GameObject& floor = world.createObject("Floor");
    floor.transform.localPosition = {0, -0.5f, 0};
    floor.addComponent<fw::BoxCollider>().size = size;
    floor.addComponent<fw::WalkableSurface>();
    return floor;
}

// A character with agent, animator and walking component, made inactive-free at a position.
inline HumanAIMovement& walker(fw::World& world, glm::vec3 position, const std::string& name = "Walker") {
    fw::GameObject& object = world.createObject(name);
    // Set before the components are added, so the agent is created where the character stands.
    object.transform.localPosition = position;
    HumanAIMovement* movement = nullptr;
    world.construct([&] {
        object.addComponent<fw::NavMeshAgent>();
        object.addComponent<fw::Animator>().controller = &humanController();
        movement = &object.addComponent<HumanAIMovement>();
    });
    return *movement;
}

// The object is named "Player" whatever the tag, so a test can change the tag alone and see that
// the tag decides.
inline fw::GameObject& playerCapsule(fw::World& world, glm::vec3 position,
                                     const std::string& tag = "Player") {
    fw::GameObject& player = world.createObject("Player");
    player.tag = tag;
    player.transform.localPosition = position;
    player.addComponent<fw::CapsuleCollider>();
    player.addComponent<fw::CharacterController>();
    return player;
}

// The size is the full extent around the position: the default reaches 2 to each side, above and
// below.
inline fw::GameObject& triggerVolume(fw::World& world, const std::string& name, glm::vec3 position,
                                     glm::vec3 size = {4, 4, 4}) {
    fw::GameObject& volume = world.createObject(name);
    volume.transform.localPosition = position;
    auto& box = volume.addComponent<fw::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return volume;
}

}  // namespace characters_test
