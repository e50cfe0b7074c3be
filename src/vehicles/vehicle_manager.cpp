/*
 * Passes enter and leave requests to the vehicle at the `current` index, which SetCurrentVehicle
 * moves and currentVehicle checks before each use.
 */
#include "vehicles/vehicle_manager.h"

#include "platform/world/world.h"
#include "vehicles/take_leave_vehicle.h"

void VehicleManager::describe(fw::Registry<VehicleManager>& r) {
    r.purpose(
        "The scene's registry of vehicles: it remembers which one the character approached last, so one pair "
        "of enter and exit buttons serves them all.");
    r.field("vehicles", &VehicleManager::vehicles);
    r.operation("EnterVehicle", &VehicleManager::EnterVehicle);
    r.operation("LeaveVehicle", &VehicleManager::LeaveVehicle);
    r.operation("SetCurrentVehicle", &VehicleManager::SetCurrentVehicle);
}

// The first manager in a world wins: a later one destroys its own object and returns before it can
// replace the instance.
void VehicleManager::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(gameObject());
        return;
    }
    instance = this;
}

// A vehicle missing from the list leaves the selection unchanged; if it is listed twice, the last
// entry is taken.
void VehicleManager::SetCurrentVehicle(fw::Ref<fw::GameObject> vehicle) {
    if (!vehicle) return;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        if (vehicles[i] == vehicle) current = static_cast<int>(i);
    }
}

// Gives null for an index outside the list, an empty reference or an object without the component,
// and callers then do nothing.
TakeLeaveVehicle* VehicleManager::currentVehicle() const {
    if (current < 0 || current >= static_cast<int>(vehicles.size())) return nullptr;
    const fw::GameObject* vehicle = vehicles[static_cast<std::size_t>(current)].get();
    return vehicle ? vehicle->getComponent<TakeLeaveVehicle>() : nullptr;
}

void VehicleManager::EnterVehicle() {
    if (TakeLeaveVehicle* vehicle = currentVehicle()) vehicle->DriveVehicle();
}

void VehicleManager::LeaveVehicle() {
    if (TakeLeaveVehicle* vehicle = currentVehicle()) vehicle->LeaveVehicle();
}
