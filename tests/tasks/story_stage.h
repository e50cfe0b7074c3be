#pragma once

#include <string>

#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "levelflow/pointer.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/world/world.h"
#include "tasks/player_controller.h"
#include "tasks/use_ik.h"

// A story level built in code: a floor, the walking character (controller, animator, job controller,
// IK, guide arrow, two in-hand copies of "Crate" and one of "Barrel"), a game manager naming it the
// player, the pick/drop button, and a level object with a sequencer over three stages.
namespace tasks_test {

constexpr float kFps = 50.0f;
constexpr float kIdleLength = 1.2f;        // L while nothing else plays
constexpr float kPushButtonLength = 2.0f;  // the animation points' clip

const fw::AnimatorController& walkerController();

struct StoryStage {
    explicit StoryStage(fw::World& world);

    fw::World& world;
    fw::GameObject* walker = nullptr;
    PlayerController* controller = nullptr;
    fw::Animator* animator = nullptr;
    UseIK* ik = nullptr;
    Pointer* arrow = nullptr;
    fw::GameObject* crateCopies[2] = {nullptr, nullptr};
    fw::GameObject* barrelCopy = nullptr;
    fw::Button* button = nullptr;
    InteractionGameManager* manager = nullptr;
    fw::GameObject* level = nullptr;
    LevelManager* sequencer = nullptr;
    fw::GameObject* stages[3] = {nullptr, nullptr, nullptr};

    // A world item with a box collider, resting on the floor.
    fw::GameObject& item(const std::string& name, glm::vec3 position, fw::GameObject* parent = nullptr);
    // A trigger volume (2 m cube) at a position, under a stage.
    fw::GameObject& point(const std::string& name, glm::vec3 position, fw::GameObject* parent);
    // Puts the character somewhere and lets a frame pass, so triggers see it arrive.
    void walkTo(glm::vec3 position);
    void run(float seconds) { world.run(seconds, kFps); }
};

}  // namespace tasks_test
