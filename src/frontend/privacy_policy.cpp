/*
 * Decides whether the privacy panel stays up, from one stored setting. Awake and AcceptPolicy both
 * end in openLoading, which swaps this object for the loading ones; Exit quits instead.
 */
#include "frontend/privacy_policy.h"

#include "platform/audio/audio_system.h"
#include "platform/core/scene_switches.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

namespace {
constexpr const char* kAcceptedKey = "PrivacyPolicy";
}

void PrivacyPolicy::describe(fw::Registry<PrivacyPolicy>& r) {
    r.purpose("The privacy panel of the first launch.");
    r.field("loadingobj", &PrivacyPolicy::loadingobj);
    r.field("LoadingCanvas", &PrivacyPolicy::LoadingCanvas);
    r.operation("AcceptPolicy", &PrivacyPolicy::AcceptPolicy);
    r.operation("Exit", &PrivacyPolicy::Exit);
}

void PrivacyPolicy::Awake() {
    // Only a stored 1 counts as accepted; with any other value the panel stays up.
    if (world().settings().getInt(kAcceptedKey) == 1) openLoading();
}

void PrivacyPolicy::AcceptPolicy() {
    world().audio().playCue("click");
    // Stored under the key and value that Awake tests, so the two must change together.
    world().settings().setInt(kAcceptedKey, 1);
    openLoading();
}

// Declining stores nothing, so the panel asks again at the next launch.
void PrivacyPolicy::Exit() {
    world().audio().playCue("click");
    world().application().Quit();
}

void PrivacyPolicy::openLoading() {
    fw::setActive(loadingobj, true);
    fw::setActive(LoadingCanvas, true);
    gameObject().SetActive(false);
}
