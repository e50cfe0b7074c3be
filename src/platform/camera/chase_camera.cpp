/*
 * Places a camera behind its target once a frame, after the Updates. LateUpdate settles a heading,
 * derives the ideal spot from it, eases towards that spot, pulls the result out of obstacles and
 * finally looks at the target. The placed flag decides whether there is a previous pose to turn
 * and ease from; without one, heading and position jump straight to their goals.
 */
#include "platform/camera/chase_camera.h"

#include <cmath>

#include <glm/gtx/rotate_vector.hpp>

#include "platform/physics/physics_world.h"
#include "platform/world/world.h"

namespace fw {
namespace {

// Degrees about up of a flat direction, 0 along +z.
float headingOf(const glm::vec3& direction) {
    // With x as the first argument, a direction along +x gives 90 and one along -x gives -90.
    return glm::degrees(std::atan2(direction.x, direction.z));
}

constexpr float kStandingStill = 1e-4f;  // metres a frame

// The difference b - a, wrapped into -180..180 degrees.
float turnBetween(float a, float b) {
    // From 170 to -170 the plain difference is -340, which wraps to a turn of 20.
    return std::remainder(b - a, 360.0f);
}

}  // namespace

void ChaseCamera::describe(Registry<ChaseCamera>& r) {
    r.field("target", &ChaseCamera::target);
    r.field("height", &ChaseCamera::height);
    r.field("distance", &ChaseCamera::distance);
    r.field("Angle", &ChaseCamera::Angle);
    r.field("turnRate", &ChaseCamera::turnRate);
    r.field("followSharpness", &ChaseCamera::followSharpness);
    r.field("clearance", &ChaseCamera::clearance);
}

glm::vec3 ChaseCamera::desiredPosition() const {
    // Uses the target's own heading, without the turn rate, easing or clearance that LateUpdate
    // applies. A target must be set.
    return framePosition(target->transform, height, distance, Angle);
}

glm::vec3 ChaseCamera::framePosition(const Transform& followed, float height, float distance, float angle) {
    glm::vec3 back = -followed.forward();
    back.y = 0.0f;
    // A target facing straight up or down has no flat direction to normalize, so it counts as
    // facing +z.
    if (glm::length(back) < 1e-6f) back = {0.0f, 0.0f, -1.0f};
    back = glm::rotate(glm::normalize(back), glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f));
    return followed.position() + back * distance + glm::vec3(0.0f, height, 0.0f);
}

void ChaseCamera::LateUpdate() {
    if (!target) return;
    if (framed_ != target.get()) placed_ = false;
    const Transform& followed = target->transform;
    const float seconds = world().time().deltaTime();
    const float heading = followHeading(followed, seconds);
    const glm::vec3 back =
        glm::rotate(glm::vec3(0.0f, 0.0f, -1.0f), glm::radians(heading + Angle), glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 wanted = followed.position() + back * distance + glm::vec3(0.0f, height, 0.0f);
    // The exponential makes the easing independent of frame rate: at sharpness 5, a step of 0.1 s
    // covers about 39% of the way, the same as two of 0.05 s.
    if (placed_ && followSharpness > 0.0f)
        wanted = glm::mix(transform().position(), wanted, 1.0f - std::exp(-followSharpness * seconds));
    // Comes after the easing, because an eased position could itself lie inside a wall.
    if (clearance > 0.0f) wanted = keptClear(followed, wanted);
    transform().setPosition(wanted);
    transform().lookAt(followed.position());
    placed_ = true;
    framed_ = target.get();
}

float ChaseCamera::followHeading(const Transform& followed, float seconds) {
    glm::vec3 ahead = followed.forward();
    ahead.y = 0.0f;
    const float wanted = glm::length(ahead) < 1e-6f ? 0.0f : headingOf(ahead);
    const bool moved = glm::distance(followed.position(), lastTargetPosition_) > kStandingStill;
    lastTargetPosition_ = followed.position();
    if (!placed_ || turnRate <= 0.0f) {
        heading_ = wanted;
    } else if (moved) {
        // At 90 degrees a second and 0.02 s a frame the step is 1.8: a turn of 10 advances by 1.8,
        // a turn of 1 is completed.
        const float turn = turnBetween(heading_, wanted);
        const float step = turnRate * seconds;
        heading_ += std::abs(turn) <= step ? turn : std::copysign(step, turn);
    }
    return heading_;
}

// The line is cast from above the target's feet, where the camera looks from, so the ground the
// target stands on does not count.
glm::vec3 ChaseCamera::keptClear(const Transform& followed, const glm::vec3& wanted) {
    const glm::vec3 pivot = followed.position() + glm::vec3(0.0f, height * 0.5f, 0.0f);
    const glm::vec3 line = wanted - pivot;
    const float length = glm::length(line);
    // Too short a line has no direction, and the division below needs a length.
    if (length < 1e-4f) return wanted;
    const auto hit = world().physics().SphereCast(pivot, wanted, clearance, *target);
    return hit ? pivot + line / length * hit->distance : wanted;
}

}  // namespace fw
