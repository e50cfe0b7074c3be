#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/registry.h"

// The final destination of a driving stage: the vehicle arriving in its trigger volume is braked and
// the stage is done.
class VehicleDestination : public fw::Component {
public:
    fw::Ref<fw::GameObject> particle;

    void OnTriggerEnter(fw::Collider& other) override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<VehicleDestination>(); }
    static void describe(fw::Registry<VehicleDestination>& r) {
        r.field("particle", &VehicleDestination::particle);
    }
};
