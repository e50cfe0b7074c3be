#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"
#include "platform/world/world.h"
#include "platform/ui/text.h"
#include "race/boost_manager.h"
#include "race/finish_line.h"
#include "race/hud_event_listener.h"
#include "race/multiple_players_controller.h"
#include "race/my_way_point_manager.h"
#include "race/opponent_ai.h"
#include "race/player_speed.h"
#include "race/player_status.h"
#include "race/player_way_point_manager.h"
#include "race/start_count_down.h"
#include "race/swipe_manager.h"
#include "race/tap_player_controller.h"

namespace race_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kObstacleLayer = 8;

// A course object whose children, in order, are the waypoints.
fw::GameObject& makeCourse(fw::World& world, const std::string& name, const std::vector<glm::vec3>& points);
// A solid box, optionally a trigger, with a tag and layer.
fw::GameObject& makeBox(fw::World& world, const std::string& name, glm::vec3 center, glm::vec3 size,
                        const std::string& tag, bool trigger, int layer = 0);
// A turn: a "TurnStart" trigger at `start` whose TurnPoints curve through `control` to `end`, and a
// "TurnEnd" trigger at `end`. Returns the "TurnStart" object.
fw::GameObject& makeTurn(fw::World& world, const std::string& name, glm::vec3 start, glm::vec3 control,
                         glm::vec3 end);

// A whole race level as a level scene holds it: the level game manager with the beast selection, four
// player beasts (one per kind), one computer beast, the HUD, and a level of two stages — the
// countdown first, the finish line second. Every beast wears "Hull" on its own renderer and "Skin" on
// that of its child 0 "Body"; the shark's splash sits under its body, the other swimmers' splash is
// their child 1. The player's lane runs up +Z, turns right between a
// "TurnStart" and a "TurnEnd" trigger and runs along +X through the finish at x = 80; the opponent
// has a lane of its own outside the player's.
struct RaceLevel {
    struct Options {
        int beast = 0;
        int costume = 0;
        int beastsInScene = 4;
        int costumesPerBeast = 3;
        bool useInApp = true;
        float opponentSpeed = 12.0f;
        std::string wallTag;  // when set, a wall with this tag stands across the player's first leg
    };

    explicit RaceLevel(const Options& options);
    RaceLevel() : RaceLevel(Options{}) {}

    // One frame at 60 fps; confirms the start pop-up the first time it pauses the game.
    void step();
    void run(float seconds);
    // Steps until the condition holds; false when it did not within the time.
    bool runUntil(const std::function<bool()>& condition, float seconds);
    // Plays up to the release of the swimmers and the frame their movement starts in.
    void runToRelease();
    // Alternating right and left taps, one every `framesPerTap` frames, until the condition holds.
    bool tapUntil(int framesPerTap, const std::function<bool()>& condition, float seconds);

    fw::GameObject& player() const { return *beasts->getCurrentPlayer(); }
    PlayerWayPointManager& movement() const { return *player().getComponent<PlayerWayPointManager>(); }
    TapPlayerController& tapper() const { return *player().getComponent<TapPlayerController>(); }
    PlayerStatus& stats() const { return *player().getComponent<PlayerStatus>(); }
    MyWayPointManager& opponentMovement() const { return *opponent->getComponent<MyWayPointManager>(); }
    float gameTime() { return world.time().time(); }
    bool startConfirmed() const { return startConfirmed_; }

    fw::World world;
    std::array<fw::AudioClip, 4> countClips{
        {{"count0", 0.5f, ""}, {"count1", 0.5f, ""}, {"count2", 0.5f, ""}, {"count3", 0.5f, ""}}};
    fw::AudioClip finishClip{"finish", 1.0f, ""};
    fw::Material hull{"Hull", glm::vec4(1.0f), ""};
    fw::Material skin{"Skin", glm::vec4(1.0f), ""};
    std::array<std::array<fw::Material, 3>, 4> costumes;  // [kind][costume], named "Costume<kind><costume>"

    InteractionGameManager* manager = nullptr;
    MultiplePlayersController* beasts = nullptr;
    LevelManager* level = nullptr;
    StartCountDown* countdown = nullptr;
    FinishLine* finish = nullptr;
    HUDEventListener* hud = nullptr;
    SwipeManager* swipes = nullptr;
    BoostManager* boost = nullptr;
    PlayerSpeed* speedReadout = nullptr;
    fw::Text* countLabel = nullptr;
    fw::Text* speedLabel = nullptr;
    fw::GameObject* camera = nullptr;
    fw::GameObject* opponent = nullptr;
    fw::GameObject* startPanel = nullptr;
    fw::GameObject* successPanel = nullptr;
    fw::GameObject* failedPanel = nullptr;
    fw::GameObject* hitEffect = nullptr;
    std::array<fw::GameObject*, 2> hints{};
    std::vector<fw::GameObject*> players;   // index = beast kind
    std::vector<fw::GameObject*> splashes;  // index = beast kind
    fw::GameObject* opponentSplash = nullptr;
    fw::GameObject* wall = nullptr;

private:
    void buildManager(const Options& options);
    void buildBeasts(const Options& options);
    fw::GameObject& buildBeast(int kind);
    void dressBeast(fw::GameObject& beast, int kind);
    void fillCostumes(const Options& options);
    void buildOpponent(const Options& options);
    void buildHud();
    void buildLevel(const Options& options);
    void buildCourseTriggers();

    bool startConfirmed_ = false;
};

}  // namespace race_test
