/*
 * Runs the splash as one coroutine, Splash, while Update draws the loading bar from the loading
 * value. The two share isLoading: Splash sets it around the second wait, and Update fills the bar
 * only in that time. The per-world showlogo decides in Start whether any of this happens.
 */
#include "frontend/video_logo.h"

#include "platform/core/scene_switches.h"

using fw::setActive;
using fw::setObjectActive;

namespace {
// Per frame, not per second: the bar is a short show, full after 34 frames.
constexpr float kFillPerFrame = 0.03f;
}  // namespace

void VideoLogo::describe(fw::Registry<VideoLogo>& r) {
    r.field("canvases", &VideoLogo::canvases);
    r.field("mainmenu", &VideoLogo::mainmenu);
    r.field("loadingCanvas", &VideoLogo::loadingCanvas);
    r.field("loader", &VideoLogo::loader);
    r.field("waitTime", &VideoLogo::waitTime);
    r.field("loadingCanvasWait", &VideoLogo::loadingCanvasWait);
    r.field("isLoading", &VideoLogo::isLoading);
    r.field("loading", &VideoLogo::loading);
}

void VideoLogo::Start() {
    if (!showlogo) {
        gameObject().SetActive(false);
        setActive(mainmenu, true);
        return;
    }
    setActive(mainmenu, false);
    setCanvasesActive(false);
    StartCoroutine(Splash());
}

void VideoLogo::Update() {
    // The 33rd frame brings loading to 0.99 and the 34th to 1.02; it goes on growing until Splash
    // clears isLoading.
    if (isLoading) loading += kFillPerFrame;
    if (fw::Image* bar = loader.get()) bar->fillAmount = loading;
}

fw::Routine VideoLogo::Splash() {
    co_await fw::wait_seconds(waitTime);
    // The main menu object is switched on behind the loading canvas, but its canvases stay hidden
    // until the second wait is over.
    setActive(mainmenu, true);
    setObjectActive(loadingCanvas, true);
    isLoading = true;
    co_await fw::wait_seconds(loadingCanvasWait);
    isLoading = false;
    setObjectActive(loadingCanvas, false);
    setCanvasesActive(true);
    showlogo = false;
    gameObject().SetActive(false);
}

void VideoLogo::setCanvasesActive(bool active) {
    for (const auto& canvas : canvases) setObjectActive(canvas, active);
}
