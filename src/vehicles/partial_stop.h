#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"

class DriveToDestination;

namespace fw {
class Image;
}

// An intermediate stop of a driving stage. The vehicle arriving in its trigger volume is braked (drag
// 10); then either the player must get out (and in again to drive on), or the screen fades to black
// and back while the vehicle is released after 2 s and the arrow turns to the next target. A stop can
// also reveal the final destination, or end the stage when the player gets out there.
class PartialStop : public fw::Behaviour<PartialStop, "PartialStop"> {
public:
    bool isStopped = false;
    fw::Ref<fw::GameObject> m_Particles;
    fw::Ref<fw::Image> blackScreen;
    bool markThisAsEnd = false;
    bool enableFinalDestinationAfterThis = false;
    bool requiresPlayerExit = true;
    bool disableAfter = false;
    fw::Ref<DriveToDestination> driveto;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fw::Collider& other) override;
    static void describe(fw::Registry<PartialStop>& r);

    fw::Routine StopVehicle();
    fw::Routine fadeOut();
};
