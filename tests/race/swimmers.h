/*
 * Builds small worlds with a single beast on its own course, so movement, taps and swipes can be
 * tested without a whole level. The constructors create the object and set its fields inside
 * world.construct, then take one step in which the components start. Tests advance the world with
 * steps() or frames() and read the exposed component pointers. quietTurn() and enter() work as a
 * pair: the first makes a turn that physics cannot trigger, the second delivers its triggers by
 * hand at a chosen moment.
 */
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "race/my_way_point_manager.h"
#include "race/opponent_ai.h"
#include "race/player_status.h"
#include "race/player_way_point_manager.h"
#include "race/tap_player_controller.h"
#include "race/turn_points.h"
#include "race_level.h"

namespace race_test {

constexpr float kPhysicsFrame = 0.02f;  // one physics step per frame

// One player beast on its own course, outside any level: its movement, taps and stamina.
struct PlayerSwimmer {
    struct Options {
        // An empty list still makes a course object, one without waypoints. Only withCourse =
        // false leaves the follower with no course at all.
        std::vector<glm::vec3> course;
        // Start raises a value below 10 to 10, so a slower beast cannot be set up here.
        float speed = 10.0f;
        bool followOnStart = true;
        bool withCourse = true;
        bool walkLoop = false;
    };

    explicit PlayerSwimmer(const Options& options) {
        world.construct([&] {
            beast = &world.createObject("Beast");
            beast->tag = "Player";
            beast->addComponent<fw::CharacterController>();
            anim = &beast->addComponent<fw::Animator>();
            movement = &beast->addComponent<PlayerWayPointManager>();
            if (options.withCourse) movement->waypoint = makeCourse(world, "Course", options.course);
            movement->speed = options.speed;
            movement->followOnStart = options.followOnStart;
            movement->walkLoop = options.walkLoop;
            tapper = &beast->addComponent<TapPlayerController>();
            tapper->anim = anim;
            stats = &beast->addComponent<PlayerStatus>();
        });
        // Afterwards a following beast has its target but has not moved yet.
        world.step(kPhysicsFrame);  // Start
    }

    void steps(int count) {
        // At a time scale of 1 each frame holds exactly one physics step, so a count of frames is
        // a count of movement steps.
        for (int i = 0; i < count; ++i) world.step(kPhysicsFrame);
    }
    glm::vec3 position() const { return beast->transform.position(); }
    // Needs a current target: after the end of a course, stopMoving or Reset there is none to
    // dereference.
    fw::GameObject& target() const { return *movement->currentTarget; }

    // The world owns the beast and its components. The pointers below only refer to them and are
    // valid as long as those objects live.
    fw::World world;
    fw::GameObject* beast = nullptr;
    fw::Animator* anim = nullptr;
    PlayerWayPointManager* movement = nullptr;
    TapPlayerController* tapper = nullptr;
    PlayerStatus* stats = nullptr;
};

// One computer beast on its own course.
struct OpponentSwimmer {
    OpponentSwimmer(const std::vector<glm::vec3>& course, float speed) {
        world.construct([&] {
            beast = &world.createObject("Opponent");
            beast->tag = "AI";
            beast->addComponent<fw::CharacterController>();
            anim = &beast->addComponent<fw::Animator>();
            movement = &beast->addComponent<MyWayPointManager>();
            movement->waypoint = makeCourse(world, "Course", course);
            movement->speed = speed;
            movement->followOnStart = true;
            ai = &beast->addComponent<OpponentAI>();
        });
        // Unlike the player, the opponent already moves in this step, by speed * 0.02, so tests
        // must count it in the distance.
        world.step(kPhysicsFrame);  // Start
    }

    // The frame length matters here, since the opponent's straight movement follows frame time
    // rather than physics steps.
    void frames(int count, float frame = kPhysicsFrame) {
        for (int i = 0; i < count; ++i) world.step(frame);
    }
    glm::vec3 position() const { return beast->transform.position(); }

    fw::World world;
    fw::GameObject* beast = nullptr;
    fw::Animator* anim = nullptr;
    MyWayPointManager* movement = nullptr;
    OpponentAI* ai = nullptr;
};

// A turn whose triggers are switched off, so only the entries a test hands over count.
struct QuietTurn {
    fw::GameObject* start;
    fw::GameObject* end;
};
inline QuietTurn quietTurn(fw::World& world, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // Braced initialisers are evaluated from left to right, so makeTurn has created "TurnEnd"
    // before it is looked up. The lookup goes by name, so use one turn per world.
    QuietTurn turn{&makeTurn(world, "Turn", a, b, c), world.findPath("TurnEnd")};
    turn.start->SetActive(false);
    turn.end->SetActive(false);
    return turn;
}

// Hands a swimmer the trigger of a "TurnStart" or "TurnEnd" object as physics would.
template <class Follower>
void enter(Follower& follower, fw::GameObject& trigger) {
    // A direct call, so it also works for objects that quietTurn has switched off. The object must
    // have a box collider, as the result is dereferenced.
    follower.OnTriggerEnter(*trigger.getComponent<fw::BoxCollider>());
}

}  // namespace race_test
