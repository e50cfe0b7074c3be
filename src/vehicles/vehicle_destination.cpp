#include "vehicles/vehicle_destination.h"

#include "platform/physics/collider.h"
#include "vehicles/drive_to_destination.h"

void VehicleDestination::OnTriggerEnter(fw::Collider& other) {
    DriveToDestination* task = getComponentInParent<DriveToDestination>();
    if (!task || !other.gameObject().CompareTag(task->tag)) return;
    if (fw::GameObject* marker = particle.get()) marker->SetActive(false);
    task->StopVehicle();
}
