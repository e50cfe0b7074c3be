#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace Dummy {

// Stand-in for the bike package's camera, on the level camera: only its enabled flag. While it is
// enabled the ridden bike's VehicleDriver films the bike from the camera object.
class BikeCamera : public fw::Behaviour<BikeCamera, "BikeCamera"> {
public:
    static void describe(fw::Registry<BikeCamera>& r) {
        r.purpose("Stand-in for the bike package's camera, on the level camera: only its enabled flag.");
    }
};

}  // namespace Dummy
