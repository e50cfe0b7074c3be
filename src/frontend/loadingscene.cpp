/*
 * Loads the level scene from a coroutine that Start launches, copying the load's progress to the
 * bar's fill once a frame and hiding the loading object when it is done.
 */
#include "frontend/loadingscene.h"

#include "platform/core/scene_switches.h"
#include "platform/ui/image.h"
#include "platform/world/world.h"

namespace {
constexpr const char* kLevelScene = "MainScene";
// Past this the bar is drawn full: the last stretch of a load is its activation, not worth showing.
constexpr float kShownFullAbove = 0.8f;
}  // namespace

void loadingscene::describe(fw::Registry<loadingscene>& r) {
    r.purpose("The loading screen: loads the level scene in the background and draws its progress on a bar.");
    r.field("loadobj", &loadingscene::loadobj);
    r.field("loadingBarFiller", &loadingscene::loadingBarFiller);
}

void loadingscene::Start() {
    StartCoroutine(LoadLevelScene());
}

fw::Routine loadingscene::LoadLevelScene() {
    const auto load = world().scenes().LoadSceneAsync(kLevelScene);
    while (!load->isDone()) {
        showProgress(load->progress());
        // Hands control back until the next frame; without it the loop would hold up the very
        // frames that draw the bar.
        co_await fw::next_frame();
    }
    fw::setActive(loadobj, false);
}

void loadingscene::showProgress(float progress) {
    const fw::GameObject* filler = loadingBarFiller.get();
    fw::Image* bar = filler ? filler->getComponent<fw::Image>() : nullptr;
    if (!bar) return;
    // A progress of 0.5 fills half the bar and exactly 0.8 fills 0.8 of it; anything above jumps
    // to full.
    bar->fillAmount = progress > kShownFullAbove ? 1.0f : progress;
}
