#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace Dummy {

// Stand-in for the bike package's controller: its enabled flag, whether the rider controls it, and
// its speed (km/h), which the bike's VehicleDriver keeps up to date.
class BikeControl : public fw::Behaviour<BikeControl, "BikeControl"> {
public:
    bool activeControl = false;
    float speed = 0.0f;
    static void describe(fw::Registry<BikeControl>& r) {
        r.purpose(
            "Stand-in for the bike package's controller: its enabled flag, whether the rider controls it, "
            "and its speed (km/h), which the bike's VehicleDriver keeps up to date.");
        r.field("activeControl", &BikeControl::activeControl);
        r.field("speed", &BikeControl::speed);
    }
};

}  // namespace Dummy
