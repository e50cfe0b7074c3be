/*
 * Plays a driving stage by holding arrow keys in the world's input, deciding anew each frame.
 * While nobody drives, beforeFrame walks the character to the vehicle's door; once someone does,
 * drive takes over. drive leaves the stop it wants to get out at in outAt_, which door() reads.
 * When a later frame finds the vehicle without its driver, that stop moves to gotOutAt_, so the
 * driver is not sent out there again.
 */
#include "driving_pilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "joystick_pilot.h"
#include "platform/physics/box_collider.h"
#include "platform/world/world.h"
#include "vehicles/drive_to_destination.h"
#include "vehicles/partial_stop.h"
#include "vehicles/take_leave_vehicle.h"

namespace {

// About 4.6 degrees to either side.
constexpr float kAimTolerance = 0.08f;  // sine of the angle within which the bot drives straight on

bool active(const fw::Ref<fw::GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

// A stage without its vehicle counts as no stage, so the callers use takeLeaveCar without testing
// it.
DriveToDestination* DrivingPilot::task() const {
    DriveToDestination* drive = world_.findObjectOfType<DriveToDestination>();
    return drive && drive->takeLeaveCar ? drive : nullptr;
}

DrivingPilot::Door DrivingPilot::door() const {
    const DriveToDestination* drive = task();
    if (!drive) return Door::Neither;
    if (!drive->takeLeaveCar->driving) return Door::GetIn;
    return outAt_ ? Door::GetOut : Door::Neither;
}

bool DrivingPilot::beforeFrame() {
    DriveToDestination* drive = task();
    if (!drive) {
        releaseKeys();
        return false;
    }
    // While time stands still the keys are let go, but the answer stays true: the stage is still
    // the bot's business.
    if (world_.time().timeScale() <= 0.0f) {
        releaseKeys();
        return true;
    }
    if (drive->takeLeaveCar->driving) {
        this->drive(*drive);
        return true;
    }
    releaseKeys();
    if (fw::GameObject* stop = outAt_.get()) gotOutAt_.emplace_back(stop);
    outAt_.reset();
    const fw::GameObject* door = drive->takeLeaveCar->m_Enterance.get();
    // Any answer but Walking holds a zero direction, so no earlier direction stays held.
    if (door && walking_.walkTowards(door->path()) != JoystickPilot::Walk::Walking)
        walking_.hold({0.0f, 0.0f});
    return true;
}

PartialStop* DrivingPilot::stopAroundVehicle(const DriveToDestination& drive) const {
    const glm::vec3 at = drive.takeLeaveCar->transform().position();
    for (const fw::Ref<fw::GameObject>& stop : drive.partialStops) {
        if (!active(stop)) continue;
        const auto* volume = stop->getComponent<fw::BoxCollider>();
        if (volume && volume->bounds().contains(at)) return stop->getComponent<PartialStop>();
    }
    return nullptr;
}

bool DrivingPilot::among(const std::vector<fw::Ref<fw::GameObject>>& stops, const fw::GameObject& stop) {
    return std::any_of(stops.begin(), stops.end(), [&](const auto& seen) { return seen.get() == &stop; });
}

// The order of partialStops is the route. The end point may be null; drive then keeps the throttle
// on and leaves the steering keys as they are.
const fw::GameObject* DrivingPilot::nextTarget(const DriveToDestination& drive) const {
    for (const fw::Ref<fw::GameObject>& stop : drive.partialStops) {
        if (active(stop) && !among(passed_, *stop)) return stop.get();
    }
    return drive.endPoint.get();
}

void DrivingPilot::drive(const DriveToDestination& drive) {
    const PartialStop* here = stopAroundVehicle(drive);
    // A stop counts as passed as soon as the vehicle's position is inside its box, even if the
    // driver must still get out there. Once back in, the bot therefore aims at the one after it.
    if (here && !among(passed_, here->gameObject())) passed_.emplace_back(&here->gameObject());
    // A stop that wants the driver out (once): off the throttle, and out once the exit button shows.
    const bool getOutHere =
        here && (here->requiresPlayerExit || here->markThisAsEnd) && !among(gotOutAt_, here->gameObject());
    outAt_ = getOutHere ? &here->gameObject() : nullptr;
    if (getOutHere) {
        releaseKeys();
        return;
    }
    const fw::GameObject* target = nextTarget(drive);
    setKey(fw::KeyCode::UpArrow, true);
    if (target) steerTowards(drive.takeLeaveCar->gameObject(), target->transform.position());
}

void DrivingPilot::steerTowards(const fw::GameObject& vehicle, const glm::vec3& point) {
    glm::vec3 heading = vehicle.transform.forward();
    glm::vec3 toward = point - vehicle.transform.position();
    heading.y = toward.y = 0.0f;
    // Directions this short cannot be normalised, so the steering keys keep their state.
    if (glm::length(toward) < 1e-3f || glm::length(heading) < 1e-3f) return;
    // Seen from above, a target to the right of the heading gives a positive upward cross product.
    const float side = glm::cross(glm::normalize(heading), glm::normalize(toward)).y;
    // A target right behind also gives a cross product near zero and would pass for straight
    // ahead. With heading (0, 0, 1) and a target towards (0.05, 0, -1), side is about 0.05, below
    // the tolerance, yet behind makes the bot hold right.
    const bool behind = glm::dot(heading, toward) < 0.0f;
    setKey(fw::KeyCode::RightArrow, side > kAimTolerance || (behind && side >= 0.0f));
    setKey(fw::KeyCode::LeftArrow, side < -kAimTolerance || (behind && side < 0.0f));
}

void DrivingPilot::setKey(fw::KeyCode key, bool held) {
    // Input hears of a key only when its state changes. Every key other than up and left shares
    // right_, so a fourth key would need a field of its own.
    bool& state = key == fw::KeyCode::UpArrow ? throttle_ : key == fw::KeyCode::LeftArrow ? left_ : right_;
    if (state == held) return;
    state = held;
    if (held)
        world_.input().pressKey(key);
    else
        world_.input().releaseKey(key);
}

void DrivingPilot::releaseKeys() {
    setKey(fw::KeyCode::UpArrow, false);
    setKey(fw::KeyCode::LeftArrow, false);
    setKey(fw::KeyCode::RightArrow, false);
}
