#include "frontend/mainmenu.h"

#include <string>

#include "ads/allads.h"
#include "frontend/ids.h"
#include "frontend/tutorials.h"
#include "frontend/volume_controls.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_switches.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

using fw::setActive;
using fw::setComponentEnabled;

namespace {
constexpr float kClickVolume = 0.7f;
constexpr float kExitCloseDelay = 1.0f;  // lets the "No" animation play out
constexpr const char* kStorePagePrefix = "market://details?id=";
}  // namespace

void mainmenu::describe(fw::Registry<mainmenu>& r) {
    r.purpose(
        "The main menu: play, rate, more apps, social buttons, reset of all saved data and the exit "
        "confirmation (also opened by the system back key).");
    r.field("exitscreen", &mainmenu::exitscreen);
    r.field("click", &mainmenu::click);
    r.field("resetPanel", &mainmenu::resetPanel);
    r.field("resetscreen", &mainmenu::resetscreen);
    r.field("SceneToLoad", &mainmenu::SceneToLoad);
    r.operation("PlayLevel", &mainmenu::PlayLevel);
    r.operation("Exiitscreen", &mainmenu::Exiitscreen);
    r.operation("Exit", &mainmenu::Exit);
    r.operation("noexit", &mainmenu::noexit);
    r.operation("Rateus", &mainmenu::Rateus);
    r.operation("more", &mainmenu::more);
    r.operation("fb", &mainmenu::fb);
    r.operation("twitter", &mainmenu::twitter);
    r.operation("yt", &mainmenu::yt);
    r.operation("Resetscreen", &mainmenu::Resetscreen);
    r.operation("ResetData", &mainmenu::ResetData);
    r.operation("noreset", &mainmenu::noreset);
    r.operation("ClosePanel", &mainmenu::ClosePanel);
}

void mainmenu::Start() {
    world().time().setTimeScale(1.0f);
    world().application().setOrientation(fw::ScreenOrientation::LandscapeLeft);
    setComponentEnabled(exitscreen, false);
}

// Held, not pressed: the confirmation is opened again in every frame the key stays down. Over the
// first-run tutorial the key is the tutorial's: the confirmation would open unseen beneath it.
void mainmenu::Update() {
    if (!world().input().getKey(fw::KeyCode::Escape)) return;
    const Tutorials* tutorial = getComponentInChildren<Tutorials>();
    if (tutorial && tutorial->showing()) return;
    Exiitscreen();
}

void mainmenu::PlayLevel() {
    clickSound();
    world().scenes().LoadScene(SceneToLoad);
}

void mainmenu::Exiitscreen() {
    if (Allads* ads = Allads::instance.get()) ads->Vendorads();
    clickSound();
    setComponentEnabled(exitscreen, true);
    playExitAnimation("exit");
}

void mainmenu::Exit() {
    clickSound();
    world().application().Quit();
}

void mainmenu::noexit() {
    clickSound();
    playExitAnimation("No");
    StartCoroutine(CloseExitScreen());
}

void mainmenu::Rateus() {
    clickSound();
    world().application().OpenURL(std::string(kStorePagePrefix) + ids::PACKAGE_NAME);
}

void mainmenu::more() {
    clickSound();
    world().application().OpenURL(ids::MORE_APPS_URL);
}

// Nothing is deleted on the first tap: the question comes first, as it does before leaving.
void mainmenu::Resetscreen() {
    clickSound();
    setActive(resetscreen, true);
}

// Everything goes: coins, purchases, progress, privacy acceptance, tutorial and ad consent.
void mainmenu::ResetData() {
    clickSound();
    world().settings().deleteAll();
    setActive(resetscreen, false);
    // The volumes went with the rest: the game sounds at full volume again, and says so.
    fw::SoundVolumes::restore(world().audio(), world().settings());
    if (const VolumeControls* volumes = getComponent<VolumeControls>()) volumes->showStored();
    setActive(resetPanel, true);
}

void mainmenu::noreset() {
    clickSound();
    setActive(resetscreen, false);
}

void mainmenu::ClosePanel() {
    setActive(resetPanel, false);
    clickSound();
}

void mainmenu::clickSound() {
    if (auto* source = getComponent<fw::AudioSource>()) source->PlayOneShot(click, kClickVolume);
}

void mainmenu::playExitAnimation(const char* state) {
    const fw::Canvas* screen = exitscreen.get();
    if (!screen) return;
    if (auto* animator = screen->gameObject().getComponentInChildren<fw::Animator>()) animator->Play(state);
}

fw::Routine mainmenu::CloseExitScreen() {
    co_await fw::wait_seconds(kExitCloseDelay);
    setComponentEnabled(exitscreen, false);
}
