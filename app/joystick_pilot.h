#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace fw {
class GameObject;
class Joystick;
class World;
}  // namespace fw

class PlayerMovement;

// Drives a story level's on-screen joystick for the runner's scripts and the bot: holds a direction,
// or walks the player character to an object in a straight line, pushing the stick anew each frame
// as the camera turns, and lets go on arrival.
class JoystickPilot {
public:
    enum class Walk { Walking, Arrived, Failed };
    static constexpr float kArrival = 0.35f;  // metres, across the ground
    static constexpr float kPatience = 3.0f;  // seconds of play without getting closer: stuck

    explicit JoystickPilot(fw::World& world) : world_(world) {}

    // Holds the stick at a push (x right, y forward, each -1 to 1); (0, 0) lets go. Empty, or why not.
    std::string hold(glm::vec2 push);
    // One frame's push towards the object at the path; failure() says why when it fails (no such
    // object, no joystick, or stuck: no closer for kPatience seconds of play).
    Walk walkTowards(std::string_view path);
    const std::string& failure() const { return failure_; }

private:
    fw::Joystick* stick();
    PlayerMovement* walker();

    bool stuck(const fw::GameObject& target, float distance);

    fw::World& world_;
    std::string failure_;
    const fw::GameObject* walkingTo_ = nullptr;
    float closest_ = 0.0f;
    float stalled_ = 0.0f;  // seconds of play since the character last got closer
};
