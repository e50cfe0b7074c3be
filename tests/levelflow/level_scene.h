#pragma once

#include <functional>
#include <string>
#include <vector>

#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "levelflow/level_status_holder.h"
#include "levelflow/rotate_around_object.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/camera/chase_camera.h"
#include "platform/world/world.h"

// A level scene built in code, as the level scenes' content lays it out: a game manager object
// (manager, audio source, progress), the player and its chase camera with the orbit, the joystick,
// the black screen, the pop-up panels and one level object per entry with its stages.
namespace levelflow_test {

struct Sounds {
    fw::AudioClip click{"click", 0.1f, ""};
    fw::AudioClip fail{"fail", 1.0f, ""};
    fw::AudioClip success{"success", 1.0f, ""};
    fw::AudioClip ohno{"ohno", 1.0f, ""};
};
const Sounds& sounds();

// What a completed level of the fixture pays (not the bundled amount, so the field is seen read).
constexpr int kWinCoins = 700;

// Frames a second the level tests step their worlds at.
constexpr float kFps = 50.0f;

struct LevelDef {
    int number = 1;
    int stages = 1;
    LevelStatusHolder::State state = LevelStatusHolder::State::ACTIVE;
};

// Called for every level object while the scene is made, before anything wakes.
using LevelSetup = std::function<void(LevelManager&, fw::GameObject& levelObject)>;

// Raw pointers into the scene: valid while the scene lives.
struct LevelScene {
    fw::GameObject* manager = nullptr;
    InteractionGameManager* gm = nullptr;
    fw::GameObject* player = nullptr;
    fw::GameObject* camera = nullptr;
    fw::ChaseCamera* chase = nullptr;
    RotateAroundObject* orbit = nullptr;
    fw::GameObject* joystick = nullptr;
    fw::GameObject* blackScreen = nullptr;
    fw::GameObject* startPanel = nullptr;
    fw::GameObject* infoPanel = nullptr;
    fw::GameObject* infoButton = nullptr;
    fw::GameObject* successPanel = nullptr;
    fw::GameObject* failedPanel = nullptr;
    fw::GameObject* skipPanel = nullptr;
    fw::GameObject* pausePanel = nullptr;
    fw::GameObject* rateusPanel = nullptr;
    fw::GameObject* timePanel = nullptr;
    std::vector<fw::GameObject*> levelObjects;

    LevelManager& level(std::size_t i = 0) const;
    fw::GameObject* stage(std::size_t level, std::size_t i) const;
    // "100": which stages of a level object are switched on, in child order.
    std::string activeStages(std::size_t level = 0) const;
    std::string timerText() const;
    std::string instructionText(const fw::GameObject* panel) const;
    static std::string state(const fw::GameObject* panel);
};

LevelScene buildLevelScene(fw::World& world, const std::vector<LevelDef>& levels,
                           const LevelSetup& setup = {});

// The advertising bridge; it survives scene loads as in the game.
void addBridge(fw::World& world);

bool loggedError(const fw::Log& log, const std::string& message);

// Plays of a clip on the game manager's audio source, with their volumes.
std::vector<float> volumesPlayed(fw::World& world, const std::string& clip);

}  // namespace levelflow_test
