#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

class Pointer;
class TakeLeaveVehicle;

// A driving stage: the character walks to a vehicle (the character's arrow points at it), drives it
// through the intermediate stops (the vehicle's arrow points at the next one) and reaches the final
// destination, which completes the stage. Stops and the destination are PartialStop and
// VehicleDestination components below this object.
class DriveToDestination : public fw::Behaviour<DriveToDestination, "DriveToDestination"> {
public:
    static constexpr float kBrakingDrag = 10.0f;
    static constexpr float kReleasedDrag = 0.05f;

    bool placeVehicleAtStartPoint = false;
    fw::Ref<fw::GameObject> vehicle;
    fw::Ref<fw::GameObject> vehicleParticles;
    fw::Ref<fw::GameObject> StartPoint;
    std::vector<fw::Ref<fw::GameObject>> partialStops;
    fw::Ref<fw::GameObject> endPoint;
    fw::Ref<Pointer> playerArrow;
    fw::Ref<Pointer> vehicleArrow;
    std::string tag;
    std::string prefabInstructions;
    fw::Ref<TakeLeaveVehicle> takeLeaveCar;
    bool updateArrow = false;

    void UpdateVehicleArrow();
    void UpdateVehicleArrow(fw::Ref<fw::GameObject> current);
    void StopVehicle();
    void Done();
    void EnableFinalDestination();

    // The vehicle's rigid-body drag: 10 brakes it, 0.05 lets it go.
    void setVehicleDrag(float drag) const;
    bool vehicleDriven() const;
    void setVehiclePanel(bool shown) const;

    void Start() override;
    void Update() override;
    static void describe(fw::Registry<DriveToDestination>& r);

private:
    void aimVehicleArrow(const fw::Ref<fw::GameObject>& target) const;
    void hidePlayerArrow();
};
