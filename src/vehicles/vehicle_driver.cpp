/*
 * Turns held keys and timed panel presses into motion for a car or bike, one physics step at a
 * time. FixedUpdate measures the body's forward speed, works out the next one from the controls,
 * turns the vehicle and writes the velocity back, so no speed is stored here between steps. Update
 * passes the speed on to the controller component and the engine sound, and LateUpdate places the
 * bike's camera. Both the controls and the speed rule ask inControl, so a vehicle nobody drives
 * ignores input and slows to a halt.
 */
#include "vehicles/vehicle_driver.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.h"
#include "platform/camera/chase_camera.h"
#include "platform/physics/rigidbody.h"
#include "platform/world/world.h"
#include "vehicles/bike_camera.h"
#include "vehicles/bike_control.h"
#include "vehicles/rcc_car_controller_v3.h"
#include "vehicles/take_leave_vehicle.h"

namespace {

constexpr float kKilometresPerHour = 3.6f;

// Moves a value by at most one step without passing the target: toward(0.1, 0, 0.24) gives
// max(-0.14, 0) = 0. The step must not be negative.
float toward(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

void VehicleDriver::describe(fw::Registry<VehicleDriver>& r) {
    r.field("maxSpeed", &VehicleDriver::maxSpeed);
    r.field("reverseSpeed", &VehicleDriver::reverseSpeed);
    r.field("acceleration", &VehicleDriver::acceleration);
    r.field("brakeDeceleration", &VehicleDriver::brakeDeceleration);
    r.field("coastDeceleration", &VehicleDriver::coastDeceleration);
    r.field("turnRate", &VehicleDriver::turnRate);
    r.field("turnFullSpeed", &VehicleDriver::turnFullSpeed);
    r.field("buttonHold", &VehicleDriver::buttonHold);
    r.field("driverFigure", &VehicleDriver::driverFigure);
    r.operation("Throttle", &VehicleDriver::Throttle);
    r.operation("Brake", &VehicleDriver::Brake);
    r.operation("SteerLeft", &VehicleDriver::SteerLeft);
    r.operation("SteerRight", &VehicleDriver::SteerRight);
}

float VehicleDriver::now() const {
    return world().time().time();
}

// A new press replaces the deadline instead of adding to it: with a 0.3 s hold, presses at 0.0 and
// 0.2 s last until 0.5 s.
void VehicleDriver::Throttle() {
    throttleUntil_ = now() + buttonHold;
}

void VehicleDriver::Brake() {
    brakeUntil_ = now() + buttonHold;
}

void VehicleDriver::SteerLeft() {
    leftUntil_ = now() + buttonHold;
}

void VehicleDriver::SteerRight() {
    rightUntil_ = now() + buttonHold;
}

TakeLeaveVehicle* VehicleDriver::vehicle() const {
    return getComponent<TakeLeaveVehicle>();
}

// A car controller, when present, decides alone; a bike also needs activeControl, and a vehicle
// with neither counts as not driven.
bool VehicleDriver::inControl() const {
    const TakeLeaveVehicle* taken = vehicle();
    if (!taken || !taken->driving) return false;
    if (const auto* car = getComponent<Dummy::RCC_CarControllerV3>()) return car->enabled();
    if (const auto* bike = getComponent<Dummy::BikeControl>()) return bike->enabled() && bike->activeControl;
    return false;
}

VehicleDriver::Controls VehicleDriver::controls() const {
    Controls c;
    if (!inControl()) return c;
    const fw::Input& input = world().input();
    const float time = now();
    c.throttle = input.getKey(fw::KeyCode::UpArrow) || time < throttleUntil_;
    c.brake = input.getKey(fw::KeyCode::DownArrow) || time < brakeUntil_;
    if (input.getKey(fw::KeyCode::LeftArrow) || time < leftUntil_) c.steer -= 1.0f;
    if (input.getKey(fw::KeyCode::RightArrow) || time < rightUntil_) c.steer += 1.0f;
    return c;
}

// Falls back to +Z when the vehicle points straight up or down, where normalizing the flattened
// vector would divide by zero.
glm::vec3 VehicleDriver::heading() const {
    glm::vec3 forward = transform().forward();
    forward.y = 0.0f;
    return glm::length(forward) < 1e-6f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::normalize(forward);
}

float VehicleDriver::forwardSpeed() const {
    const auto* body = getComponent<fw::Rigidbody>();
    return body ? glm::dot(body->velocity(), heading()) : 0.0f;
}

// Without a driver the brake rate applies, not the gentler coasting one. With both pedals held,
// the brake wins.
float VehicleDriver::nextSpeed(float speed, const Controls& c, float seconds) const {
    if (!inControl()) return toward(speed, 0.0f, brakeDeceleration * seconds);
    if (c.throttle && !c.brake)
        return std::min(speed + (speed < 0.0f ? brakeDeceleration : acceleration) * seconds, maxSpeed);
    if (c.brake) {
        // Braking stops at 0 before reversing begins: with the defaults and a 0.02 s step, 0.1
        // becomes 0, and only the next step gives -0.12.
        if (speed > 0.0f) return std::max(speed - brakeDeceleration * seconds, 0.0f);
        return std::max(speed - acceleration * seconds, -reverseSpeed);
    }
    return toward(speed, 0.0f, coastDeceleration * seconds);
}

void VehicleDriver::steer(float speed, float direction, float seconds) {
    if (direction == 0.0f) return;
    // Grip carries the sign of the speed, so steering flips in reverse and a standing vehicle
    // cannot turn. At 2 m/s the defaults give 0.5, or 40 degrees a second.
    const float grip = std::clamp(speed / turnFullSpeed, -1.0f, 1.0f);
    const float yaw = glm::radians(turnRate * direction * grip * seconds);
    transform().setRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)) * transform().rotation());
}

void VehicleDriver::FixedUpdate() {
    auto* body = getComponent<fw::Rigidbody>();
    if (!body || body->isKinematic) return;
    const float seconds = world().time().deltaTime();
    const Controls c = controls();
    const float speed = nextSpeed(forwardSpeed(), c, seconds);
    // Turning comes before the velocity is written, so heading() already points the new way;
    // sideways and vertical motion are dropped.
    steer(speed, c.steer, seconds);
    body->setVelocity(heading() * speed);
}

void VehicleDriver::Update() {
    const auto* body = getComponent<fw::Rigidbody>();
    const glm::vec3 velocity = body ? body->velocity() : glm::vec3(0.0f);
    const float kmh = glm::length(glm::vec2(velocity.x, velocity.z)) * kKilometresPerHour;
    if (auto* car = getComponent<Dummy::RCC_CarControllerV3>()) car->speed = kmh;
    if (auto* bike = getComponent<Dummy::BikeControl>()) bike->speed = kmh;
    const bool driven = inControl();
    soundEngine(driven, glm::length(glm::vec2(velocity.x, velocity.z)));
    showDriver(driven);
}

void VehicleDriver::showDriver(bool driving) const {
    fw::GameObject* figure = driverFigure.get();
    if (figure && figure->activeSelf() != driving) figure->SetActive(driving);
}

void VehicleDriver::soundEngine(bool running, float speed) {
    fw::AudioSource* engine = getComponent<fw::AudioSource>();
    if (!engine) return;
    if (running && !engine->isPlaying()) engine->Play();
    if (!running && engine->isPlaying()) engine->Stop();
    // At 7 of 14 m/s the share is 0.5 and the pitch 0.7 + 1.1 * 0.5 = 1.25; a zero maxSpeed idles
    // instead of dividing by zero.
    const float share = maxSpeed > 0.0f ? std::min(1.0f, speed / maxSpeed) : 0.0f;
    engine->pitch = kIdlePitch + (kTopPitch - kIdlePitch) * share;
}

void VehicleDriver::LateUpdate() {
    filmBike();
}

void VehicleDriver::filmBike() const {
    const TakeLeaveVehicle* taken = vehicle();
    if (!taken || !taken->driving || taken->vehicleType != VehicleType::BIKE) return;
    fw::GameObject* camera = taken->m_Camera.get();
    const auto* bikeCamera = camera ? camera->getComponent<Dummy::BikeCamera>() : nullptr;
    if (!bikeCamera || !bikeCamera->enabled()) return;
    const PersonSpecCamSettings& framing = taken->vehicleEnterCamSettings;
    camera->transform.setPosition(
        fw::ChaseCamera::framePosition(transform(), framing.height, framing.distance, framing.angle));
    camera->transform.lookAt(transform().position());
}
