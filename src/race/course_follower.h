#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/character_controller.h"
#include "platform/reflect/registry.h"

class SwimAnimation;
class TurnPoints;

// What the player's and the computer beasts' course followers share: a course is an object whose
// children, in child order, are the waypoints; the beast steers at its current waypoint, moves its
// character controller forward, and flies turns on a quadratic Bezier curve read from TurnPoints.
// The two followers differ in when they step and in what happens around the step.
class CourseFollower : public fw::Component {
public:
    static constexpr float kMinimumSpeed = 10.0f;
    static constexpr float kReachDistance = 3.5f;
    static constexpr float kCurveStepsAtUnitSpeed = 2000.0f;  // t advances by speed / 2000 per step

    // What a straight step reads first, together after the component's header, then its own state
    // (below), then the course and the turn's curve.
    fw::Ref<fw::GameObject> currentTarget;
    fw::Ref<fw::CharacterController> controller;
    float speed = 0.0f;
    bool isMovingOnPoint = false;
    bool moveAnim = false;
    bool turn = false;
    bool followOnStart = false;
    bool walkLoop = false;
    int waypointNum = 0;
    int lastwaypoint = 1;

private:
    glm::vec3 heading_{0.0f};  // the direction of the last look-at towards a waypoint
    glm::quat facing_{0.0f, 0.0f, 0.0f, 0.0f};  // the local rotation it gave; none yet
    SwimAnimation* swimAnimation_ = nullptr;
    bool swimAnimationDue_ = false;  // the first step came before the controls signed up

public:
    fw::Ref<fw::GameObject> waypoint;  // the course
    glm::vec3 p1{0.0f};
    glm::vec3 p2{0.0f};
    glm::vec3 p3{0.0f};
    float t = 0.0f;
    float timeFactor = 0.0f;  // kept from the turn; the curve's progress does not use it

    void startMovingOnWayPoint();
    void NextWayPoint();
    void changeTarget();
    glm::vec3 CurveMovement(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2);
    void stopMoving();
    void Reset();

    // The beast's controls sign up when they start; a follower that already moved without them
    // starts their swim animation at once. Controls that go away withdraw.
    void signUpSwimAnimation(SwimAnimation& animation);
    void withdrawSwimAnimation(const SwimAnimation& animation);

protected:
    // The start of following: speed floor, optional start of the course, controller lookup.
    void prepareCourse();
    // One movement step of the given length; true when the beast made a straight move.
    bool advance(float seconds);
    void readTurn(TurnPoints& turnPoints);
    void leaveTurn();
    bool paused() const;

    // The shared fields and operations, registered for a concrete follower type.
    template <class T>
    static void describeCourse(fw::Registry<T>& r);

private:
    void startSwimAnimation();
    void moveOnCurve();
    void moveStraight(float seconds, const glm::vec3& aim);
    void face(const glm::vec3& aim);
};

template <class T>
void CourseFollower::describeCourse(fw::Registry<T>& r) {
    using B = CourseFollower;
    r.field("waypoint", static_cast<fw::Ref<fw::GameObject> T::*>(&B::waypoint));
    r.field("waypointNum", static_cast<int T::*>(&B::waypointNum));
    r.field("lastwaypoint", static_cast<int T::*>(&B::lastwaypoint));
    r.field("isMovingOnPoint", static_cast<bool T::*>(&B::isMovingOnPoint));
    r.field("speed", static_cast<float T::*>(&B::speed));
    r.field("followOnStart", static_cast<bool T::*>(&B::followOnStart));
    r.field("walkLoop", static_cast<bool T::*>(&B::walkLoop));
    r.field("moveAnim", static_cast<bool T::*>(&B::moveAnim));
    r.field("currentTarget", static_cast<fw::Ref<fw::GameObject> T::*>(&B::currentTarget));
    r.field("p1", static_cast<glm::vec3 T::*>(&B::p1));
    r.field("p2", static_cast<glm::vec3 T::*>(&B::p2));
    r.field("p3", static_cast<glm::vec3 T::*>(&B::p3));
    r.field("t", static_cast<float T::*>(&B::t));
    r.field("timeFactor", static_cast<float T::*>(&B::timeFactor));
    r.field("turn", static_cast<bool T::*>(&B::turn));
    r.positive("speed");
    r.tags({"TurnStart", "TurnEnd"});
    r.operation("startMovingOnWayPoint", static_cast<void (T::*)()>(&B::startMovingOnWayPoint));
    r.operation("NextWayPoint", static_cast<void (T::*)()>(&B::NextWayPoint));
    r.operation("changeTarget", static_cast<void (T::*)()>(&B::changeTarget));
    r.operation("CurveMovement",
                static_cast<glm::vec3 (T::*)(float, glm::vec3, glm::vec3, glm::vec3)>(&B::CurveMovement));
    r.operation("stopMoving", static_cast<void (T::*)()>(&B::stopMoving));
    r.operation("Reset", static_cast<void (T::*)()>(&B::Reset));
}
