#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace Dummy {

// Stand-in for the car package's controller: only what the game reads and switches. The car's
// VehicleDriver does the driving and keeps `speed` (km/h) up to date.
class RCC_CarControllerV3 : public fw::Behaviour<RCC_CarControllerV3, "RCC_CarControllerV3"> {
public:
    float speed = 0.0f;
    static void describe(fw::Registry<RCC_CarControllerV3>& r) {
        r.purpose("Stand-in for the car package's controller: only what the game reads and switches.");
        r.field("speed", &RCC_CarControllerV3::speed);
    }
};

}  // namespace Dummy
