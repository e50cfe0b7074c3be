/*
 * Brakes the vehicle on arrival and decides how it may go on. OnTriggerEnter sets isStopped and
 * Update acts on it: an ordinary stop starts the StopVehicle routine, while a stop marked as the
 * end keeps polling until the player has got out and then ends the stage. Without
 * requiresPlayerExit, fadeOut runs beside this on its own timing.
 */
#include "vehicles/partial_stop.h"

#include "platform/core/scene_switches.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "vehicles/drive_to_destination.h"

void PartialStop::describe(fw::Registry<PartialStop>& r) {
    r.purpose("An intermediate stop of a driving stage.");
    r.field("m_Particles", &PartialStop::m_Particles);
    r.field("blackScreen", &PartialStop::blackScreen);
    r.field("markThisAsEnd", &PartialStop::markThisAsEnd);
    r.field("enableFinalDestinationAfterThis", &PartialStop::enableFinalDestinationAfterThis);
    r.field("requiresPlayerExit", &PartialStop::requiresPlayerExit);
    r.field("disableAfter", &PartialStop::disableAfter);
}

void PartialStop::Start() {
    driveto = getComponentInParent<DriveToDestination>();
}

void PartialStop::OnTriggerEnter(fw::Collider& other) {
    DriveToDestination* task = driveto.get();
    if (!task || !other.gameObject().CompareTag(task->tag)) return;
    // Comes before the routine asks for a new arrow target, so the arrow already finds the final
    // destination active.
    if (enableFinalDestinationAfterThis) task->EnableFinalDestination();
    if (!requiresPlayerExit) StartCoroutine(fadeOut());
    fw::setActive(m_Particles, false);
    task->setVehicleDrag(DriveToDestination::kBrakingDrag);
    isStopped = true;
}

void PartialStop::Update() {
    if (!isStopped) return;
    DriveToDestination* task = driveto.get();
    if (!markThisAsEnd) {
        StartCoroutine(StopVehicle());
    } else if (task && !task->vehicleDriven()) {
        task->StopVehicle();
        // isStopped is still set, so a further Update takes the first branch and starts the
        // routine, which can release the brake after its wait.
        markThisAsEnd = false;
    }
}

fw::Routine PartialStop::StopVehicle() {
    // Cleared before the wait; otherwise Update would start another routine each frame.
    isStopped = false;
    co_await fw::wait_seconds(2.0f);
    DriveToDestination* task = driveto.get();
    if (!task) co_return;
    if (task->vehicleDriven()) {
        if (requiresPlayerExit) co_return;  // braked until the player gets out and in again
        task->setVehicleDrag(DriveToDestination::kReleasedDrag);
        task->UpdateVehicleArrow(&gameObject());
    } else {
        task->setVehicleDrag(DriveToDestination::kReleasedDrag);
        if (disableAfter) gameObject().SetActive(false);
    }
}

// The cover is opaque at 0 s, begins to clear at 2 s and is hidden at 4 s, when the panel returns.
// References are looked up again after each wait because their objects may be gone by then.
fw::Routine PartialStop::fadeOut() {
    if (DriveToDestination* task = driveto.get()) task->setVehiclePanel(false);
    fw::Image* cover = blackScreen.get();
    if (cover) {
        // A cover faded out by an earlier stop is opaque again for this one.
        cover->CrossFadeAlpha(1.0f, 0.0f, true);
        cover->gameObject().SetActive(true);
    }
    co_await fw::wait_seconds(2.0f);
    if ((cover = blackScreen.get())) cover->CrossFadeAlpha(0.0f, 2.0f, true);
    co_await fw::wait_seconds(2.0f);
    if ((cover = blackScreen.get())) cover->gameObject().SetActive(false);
    if (DriveToDestination* task = driveto.get()) task->setVehiclePanel(true);
    if (disableAfter) gameObject().SetActive(false);
}
