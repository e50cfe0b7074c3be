#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

// The final destination of a driving stage: the vehicle arriving in its trigger volume is braked and
// the stage is done.
class VehicleDestination : public fw::Behaviour<VehicleDestination, "VehicleDestination"> {
public:
    fw::Ref<fw::GameObject> particle;

    void OnTriggerEnter(fw::Collider& other) override;
    static void describe(fw::Registry<VehicleDestination>& r) {
        r.purpose(
            "The final destination of a driving stage: the vehicle arriving in its trigger volume is braked "
            "and the stage is done.");
        r.field("particle", &VehicleDestination::particle);
    }
};
