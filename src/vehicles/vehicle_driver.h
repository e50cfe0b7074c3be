#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {
class Rigidbody;
}

class TakeLeaveVehicle;

// Drives a car or bike's rigid body from its control panel and the arrow keys while the character is
// in it (Up: throttle, Down: brake then reverse, Left/Right: steer). Each panel button press holds its
// control for `buttonHold` seconds, so a tapped or repeating pedal keeps it going. The body keeps its
// height and heading plane (our streets are flat): every physics step sets its velocity along the
// vehicle's heading, and the body's drag then slows it, so a stop that raises the drag brakes it. A
// vehicle nobody drives rolls to a stand. The speed in km/h goes into the placeholder controller's
// `speed` every frame, and a ridden bike is filmed from the camera object while its bike camera is on.
class VehicleDriver : public fw::Behaviour<VehicleDriver, "VehicleDriver"> {
public:
    float maxSpeed = 14.0f;  // metres per second
    float reverseSpeed = 4.0f;
    float acceleration = 6.0f;
    float brakeDeceleration = 12.0f;
    float coastDeceleration = 1.5f;
    float turnRate = 80.0f;      // degrees per second at full steering
    float turnFullSpeed = 4.0f;  // steering grows with speed up to this
    float buttonHold = 0.3f;
    fw::Ref<fw::GameObject> driverFigure;      // the character as seen driving, shown while someone drives
    static constexpr float kIdlePitch = 0.7f;  // of the engine loop on the vehicle's audio source
    static constexpr float kTopPitch = 1.8f;   // at full speed

    void Throttle();
    void Brake();
    void SteerLeft();
    void SteerRight();

    // Forward speed along the heading, metres per second (negative when reversing).
    float forwardSpeed() const;
    bool inControl() const;

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    static void describe(fw::Registry<VehicleDriver>& r);

private:
    struct Controls {
        bool throttle = false;
        bool brake = false;
        float steer = 0.0f;  // -1 left, +1 right
    };
    Controls controls() const;
    float nextSpeed(float speed, const Controls& c, float seconds) const;
    void steer(float speed, float direction, float seconds);
    void filmBike() const;
    // The engine runs while someone drives, higher the faster the vehicle goes.
    void soundEngine(bool running, float speed);
    void showDriver(bool driving) const;
    glm::vec3 heading() const;
    TakeLeaveVehicle* vehicle() const;
    float now() const;

    float throttleUntil_ = -1.0f;
    float brakeUntil_ = -1.0f;
    float leftUntil_ = -1.0f;
    float rightUntil_ = -1.0f;
};
