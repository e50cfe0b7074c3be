#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

// The scene's registry of vehicles: it remembers which one the character approached last, so one pair
// of enter and exit buttons serves them all.
class VehicleManager : public fw::Behaviour<VehicleManager, "VehicleManager"> {
public:
    static inline fw::WorldLocal<fw::Ref<VehicleManager>> instance;  // per world

    std::vector<fw::Ref<fw::GameObject>> vehicles;
    int current = 0;

    void SetCurrentVehicle(fw::Ref<fw::GameObject> vehicle);
    void EnterVehicle();
    void LeaveVehicle();

    void Awake() override;
    static void describe(fw::Registry<VehicleManager>& r);

private:
    class TakeLeaveVehicle* currentVehicle() const;
};
