#include "race/course_follower.h"

#include <algorithm>

#include "platform/world/world.h"
#include "race/swim_animation.h"
#include "race/turn_points.h"

void CourseFollower::prepareCourse() {
    speed = std::max(speed, kMinimumSpeed);
    if (followOnStart) startMovingOnWayPoint();
    controller = getComponent<fw::CharacterController>();
}

void CourseFollower::startMovingOnWayPoint() {
    const fw::GameObject* course = waypoint.get();
    if (!course) {
        world().log().info("Please assign a waypoint");
        return;
    }
    lastwaypoint = static_cast<int>(course->childCount()) - 1;
    currentTarget = course->child(static_cast<std::size_t>(waypointNum));
}

void CourseFollower::NextWayPoint() {
    if (waypointNum >= lastwaypoint) {
        if (!walkLoop) {
            stopMoving();
            return;
        }
        waypointNum = -1;
    }
    changeTarget();
}

// No end check: a turn start may step past the last waypoint, which leaves the beast without a target.
void CourseFollower::changeTarget() {
    ++waypointNum;
    const fw::GameObject* course = waypoint.get();
    currentTarget = course ? course->child(static_cast<std::size_t>(waypointNum)) : nullptr;
}

glm::vec3 CourseFollower::CurveMovement(float at, glm::vec3 p0, glm::vec3 control, glm::vec3 end) {
    const float rest = 1.0f - at;
    return rest * rest * p0 + 2.0f * rest * at * control + at * at * end;
}

void CourseFollower::stopMoving() {
    waypointNum = 0;
    currentTarget.reset();
    isMovingOnPoint = false;
}

void CourseFollower::Reset() {
    stopMoving();
}

void CourseFollower::signUpSwimAnimation(SwimAnimation& animation) {
    swimAnimation_ = &animation;
    if (swimAnimationDue_) startSwimAnimation();
}

void CourseFollower::withdrawSwimAnimation(const SwimAnimation& animation) {
    if (swimAnimation_ == &animation) swimAnimation_ = nullptr;
}

void CourseFollower::startSwimAnimation() {
    swimAnimationDue_ = !swimAnimation_;
    if (swimAnimation_) swimAnimation_->Move();
}

bool CourseFollower::paused() const {
    return world().time().timeScale() < 1.0f;
}

bool CourseFollower::advance(float seconds) {
    const fw::GameObject* target = currentTarget.get();
    if (!target) return false;
    if (!moveAnim) {
        startSwimAnimation();
        moveAnim = true;
    }
    glm::vec3 aim = target->transform.position();
    if (glm::distance(transform().position(), aim) <= kReachDistance) {
        NextWayPoint();
        target = currentTarget.get();
        if (target) aim = target->transform.position();
    }
    // Set after the reach check, so the step that ends the course leaves it set.
    isMovingOnPoint = true;
    // A beast on a curve makes its curve move even in the step that ends its course.
    if (turn) {
        moveOnCurve();
        return false;
    }
    if (!target) return false;
    moveStraight(seconds, aim);
    return true;
}

// t is not clamped: without a "TurnEnd" the beast runs on along the curve's continuation.
void CourseFollower::moveOnCurve() {
    t += speed / kCurveStepsAtUnitSpeed;
    const glm::vec3 point = CurveMovement(t, p1, p2, p3);
    transform().lookAt(point);
    transform().setPosition(point);
}

void CourseFollower::moveStraight(float seconds, const glm::vec3& aim) {
    face(aim);
    if (fw::CharacterController* body = controller.get()) body->Move(transform().forward() * seconds * speed);
}

// A beast heading the same way as when it last turned to its waypoint (along a straight stretch) already
// has the rotation the look-at would give it. Only a beast at the root is spared the look-at: under a
// parent the rotation is set through the parent's, which may round it differently.
void CourseFollower::face(const glm::vec3& aim) {
    fw::Transform& self = transform();
    const glm::vec3 direction = aim - self.position();
    const glm::vec3 heading = glm::length(direction) < 1e-6f ? glm::vec3(0.0f) : glm::normalize(direction);
    if (!self.parent() && heading == heading_ && self.localRotation == facing_) return;
    self.lookAt(aim);
    heading_ = heading;
    facing_ = self.localRotation;
}

void CourseFollower::readTurn(TurnPoints& turnPoints) {
    p1 = turnPoints.getp1();
    p2 = turnPoints.getp2();
    p3 = turnPoints.getp3();
    timeFactor = turnPoints.getTFactor();
    turn = true;
}

void CourseFollower::leaveTurn() {
    turn = false;
    t = 0.0f;
}
