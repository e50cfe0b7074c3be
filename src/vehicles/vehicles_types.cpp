/*
 * Fills the type registry passed in by the caller, one add call per component. Nothing here is
 * found automatically, so a further vehicle component needs both its header included above and a
 * line of its own in the function.
 */
#include "vehicles/vehicles_types.h"

#include "platform/reflect/type_registry.h"
#include "vehicles/bike_camera.h"
#include "vehicles/bike_control.h"
#include "vehicles/drive_to_destination.h"
#include "vehicles/partial_stop.h"
#include "vehicles/rcc_car_controller_v3.h"
#include "vehicles/take_leave_vehicle.h"
#include "vehicles/vehicle_destination.h"
#include "vehicles/vehicle_driver.h"
#include "vehicles/vehicle_manager.h"

void registerVehiclesTypes(fw::TypeRegistry& types) {
    types.add<Dummy::RCC_CarControllerV3>();
    types.add<Dummy::BikeControl>();
    types.add<Dummy::BikeCamera>();
    types.add<VehicleManager>();
    types.add<TakeLeaveVehicle>();
    types.add<VehicleDriver>();
    types.add<DriveToDestination>();
    types.add<PartialStop>();
    types.add<VehicleDestination>();
}
