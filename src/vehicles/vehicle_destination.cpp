/*
 * Ends a drive once a collider whose object carries the parent task's tag enters the trigger,
 * hiding the particle before stopping the vehicle.
 */
#include "vehicles/vehicle_destination.h"

#include "platform/core/scene_switches.h"
#include "platform/physics/collider.h"
#include "vehicles/drive_to_destination.h"

void VehicleDestination::OnTriggerEnter(fw::Collider& other) {
    DriveToDestination* task = getComponentInParent<DriveToDestination>();
    if (!task || !other.gameObject().CompareTag(task->tag)) return;
    fw::setActive(particle, false);
    task->StopVehicle();
}
