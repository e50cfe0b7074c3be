/*
 * Runs a driving stage from the walk to the vehicle up to the done report. Start places the
 * vehicle if asked, shows the character's arrow and caches the vehicle's TakeLeaveVehicle, whose
 * driving flag Update then watches. When driving begins, guidance passes from the character's
 * arrow to the vehicle's. From then on PartialStop calls in to brake or release the vehicle, ask
 * for the next target, or end the stage through StopVehicle.
 */
#include "vehicles/drive_to_destination.h"

#include "levelflow/level_manager.h"
#include "levelflow/pointer.h"
#include "platform/core/scene_switches.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/take_leave_vehicle.h"

using fw::activeInHierarchy;

void DriveToDestination::describe(fw::Registry<DriveToDestination>& r) {
    using T = DriveToDestination;
    r.field("placeVehicleAtStartPoint", &T::placeVehicleAtStartPoint);
    r.field("vehicle", &T::vehicle);
    r.field("vehicleParticles", &T::vehicleParticles);
    r.field("StartPoint", &T::StartPoint);
    r.field("partialStops", &T::partialStops);
    r.field("endPoint", &T::endPoint);
    r.field("playerArrow", &T::playerArrow);
    r.field("vehicleArrow", &T::vehicleArrow);
    r.field("tag", &T::tag);
    r.field("prefabInstructions", &T::prefabInstructions);
    // The cast picks the overload without arguments, since the name alone is ambiguous.
    r.operation("UpdateVehicleArrow", static_cast<void (T::*)()>(&T::UpdateVehicleArrow));
    r.operation("StopVehicle", &T::StopVehicle);
    r.operation("Done", &T::Done);
    r.operation("EnableFinalDestination", &T::EnableFinalDestination);
}

void DriveToDestination::Start() {
    fw::GameObject* car = vehicle.get();
    const fw::GameObject* start = StartPoint.get();
    if (placeVehicleAtStartPoint && car && start) {
        car->transform.setPosition(start->transform.position());
        car->transform.setRotation(start->transform.rotation());
    }
    fw::setActive(vehicleParticles, true);
    if (LevelManager* level = getComponentInParent<LevelManager>())
        level->setInstructions(prefabInstructions);
    // The arrow over the character shows the way to the car until the car is driven.
    if (Pointer* arrow = playerArrow.get()) {
        arrow->point = StartPoint;
        arrow->gameObject().SetActive(true);
    }
    // Null when the vehicle is missing or has no such component; vehicleDriven then stays false
    // and Update never switches the arrows.
    takeLeaveCar = car ? car->getComponent<TakeLeaveVehicle>() : nullptr;
}

// updateArrow works as a latch: hidePlayerArrow sets it and nothing in this class clears it, so
// getting out and in again does not repeat the switch.
void DriveToDestination::Update() {
    if (!updateArrow && vehicleDriven()) UpdateVehicleArrow();
}

bool DriveToDestination::vehicleDriven() const {
    const TakeLeaveVehicle* taken = takeLeaveCar.get();
    return taken && taken->driving;
}

void DriveToDestination::aimVehicleArrow(const fw::Ref<fw::GameObject>& target) const {
    if (Pointer* arrow = vehicleArrow.get()) arrow->point = target;
}

void DriveToDestination::hidePlayerArrow() {
    updateArrow = true;
    if (Pointer* arrow = playerArrow.get()) arrow->gameObject().SetActive(false);
}

void DriveToDestination::UpdateVehicleArrow() {
    hidePlayerArrow();
    // An active final destination outranks the stops, so EnableFinalDestination has to run before
    // this for the arrow to choose it.
    if (activeInHierarchy(endPoint)) {
        aimVehicleArrow(endPoint);
        return;
    }
    // List order decides: the first active stop is taken, and with none active the arrow keeps its
    // old target.
    for (const fw::Ref<fw::GameObject>& stop : partialStops) {
        if (activeInHierarchy(stop)) {
            aimVehicleArrow(stop);
            return;
        }
    }
}

void DriveToDestination::UpdateVehicleArrow(fw::Ref<fw::GameObject> current) {
    hidePlayerArrow();
    if (activeInHierarchy(endPoint)) {
        aimVehicleArrow(endPoint);
        return;
    }
    const std::size_t count = partialStops.size();
    for (std::size_t i = 0; i < count; ++i) {
        const fw::Ref<fw::GameObject>& stop = partialStops[i];
        if (activeInHierarchy(stop) && !(stop == current)) {
            aimVehicleArrow(stop);
            return;
        }
        // With stops A, B, C, only A active and A just left, pass 0 reveals B and aims at it; pass
        // 1 finds B active and returns, so C stays hidden. With A as the only stop, pass 0 is also
        // the last and the arrow gets endPoint, even while that is hidden.
        if (i + 1 == count) {
            aimVehicleArrow(endPoint);
        } else {
            // The stop after the one just left (or after an inactive one) is revealed and aimed at.
            if (fw::GameObject* next = partialStops[i + 1].get()) next->SetActive(true);
            aimVehicleArrow(partialStops[i + 1]);
        }
    }
}

void DriveToDestination::setVehicleDrag(float drag) const {
    const fw::GameObject* car = vehicle.get();
    if (auto* body = car ? car->getComponent<fw::Rigidbody>() : nullptr) body->drag = drag;
}

// Switches the car panel, m_RCCCanvas; a bike's m_BikeCanvas is not touched.
void DriveToDestination::setVehiclePanel(bool shown) const {
    const TakeLeaveVehicle* taken = takeLeaveCar.get();
    if (fw::GameObject* panel = taken ? taken->m_RCCCanvas.get() : nullptr) panel->SetActive(shown);
}

void DriveToDestination::StopVehicle() {
    setVehicleDrag(kBrakingDrag);
    setVehiclePanel(false);
    Done();
}

void DriveToDestination::Done() {
    if (LevelManager* level = getComponentInParent<LevelManager>()) level->StageDone(*this);
}

void DriveToDestination::EnableFinalDestination() {
    fw::setActive(endPoint, true);
}
