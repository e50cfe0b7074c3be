/*
 * Flips the tagged swipe detector when the player's beast enters the trigger: an enabled detector
 * goes off together with its hint, a disabled one comes on with it. The direction depends on the
 * detector's state at that moment, not on a setting of the trigger.
 */
#include "race/swipe_activator.h"

#include "platform/physics/collider.h"
#include "platform/world/world.h"
#include "race/swipe_manager.h"

namespace {

constexpr const char* kDetectorTag = "Swipe";

}  // namespace

void SwipeActivator::describe(fw::Registry<SwipeActivator>& r) {
    r.purpose(
        "A trigger on the course that switches the swipe detector on (with its hint) or off as the player's "
        "beast passes; each activator acts once.");
    r.tags({kDetectorTag, "Player"});
    r.field("swipe", &SwipeActivator::swipe);
    r.field("swipeManager", &SwipeActivator::swipeManager);
}

void SwipeActivator::Start() {
    // The first detector with the tag replaces whatever the field held; if none matches, a
    // reference set beforehand stays.
    for (SwipeManager* detector : world().findObjectsOfType<SwipeManager>()) {
        if (detector->gameObject().CompareTag(kDetectorTag)) {
            swipeManager = detector;
            return;
        }
    }
}

void SwipeActivator::OnTriggerEnter(fw::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (SwipeManager* detector = swipeManager.get()) toggleDetector(*detector);
    // Deactivating the whole object is what limits it to one use.
    gameObject().SetActive(false);
}

void SwipeActivator::toggleDetector(SwipeManager& detector) const {
    fw::Image* hint = swipe.get();
    if (detector.enabled()) {
        detector.setEnabled(false);
        if (hint) hint->gameObject().SetActive(false);
        return;
    }
    detector.setEnabled(true);
    if (hint && !hint->gameObject().activeInHierarchy()) hint->gameObject().SetActive(true);
}
