/*
 * Reports body positions and speeds at a steady pace of run time: each frame's end is checked
 * against nextAt_, and a due frame sends one event per controller found.
 */
#include "motion_sampler.h"

#include <glm/geometric.hpp>

#include "platform/physics/character_controller.h"
#include "platform/world/world.h"
#include "race/course_follower.h"
#include "race/player_status.h"
#include "run_event_tap.h"

namespace {

// Summed frame times can fall short: ten steps of 0.1 make just under 1.0, which still counts as
// due.
constexpr double kSampleSlack = 1e-6;

}  // namespace

void MotionSampler::afterFrame(double runTime) {
    if (runTime + kSampleSlack < nextAt_) return;
    // One sample covers a long frame: at interval 0.5, a frame going from 0.4 to 1.7 samples once
    // and moves nextAt_ to 2.0.
    sample();
    while (nextAt_ <= runTime + kSampleSlack) nextAt_ += interval_;
}

void MotionSampler::sample() {
    for (const fw::CharacterController* body : world_.findObjectsOfType<fw::CharacterController>()) {
        const fw::GameObject& object = body->gameObject();
        const glm::vec3 position = object.transform.position();
        // A swimmer's speed is its course follower's (turns place it without moving the controller);
        // anything else moves by its controller.
        const CourseFollower* swimmer = object.getComponent<CourseFollower>();
        const float speed = swimmer ? swimmer->speed : glm::length(body->velocity());
        nlohmann::json fields = {
            {"object", object.path()}, {"position", {position.x, position.y, position.z}}, {"speed", speed}};
        if (const PlayerStatus* status = object.getComponent<PlayerStatus>())
            fields["stamina"] = status->stamina;
        events_.emit("motion", fields);
    }
}
