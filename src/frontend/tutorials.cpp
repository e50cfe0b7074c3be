#include "frontend/tutorials.h"

#include "platform/audio/audio_system.h"
#include "platform/world/world.h"
#include "platform/settings/settings_store.h"

namespace {
constexpr const char* kSeenKey = "Tutorial";  // only its presence counts
}

void Tutorials::describe(fw::Registry<Tutorials>& r) {
    r.purpose("The first-run tutorial: pages shown one per button press over a paused game.");
    r.field("Tutorial", &Tutorials::Tutorial);
    r.field("tutorialPanel", &Tutorials::tutorialPanel);
    r.field("progress", &Tutorials::progress);
    r.operation("tutorialOk", &Tutorials::tutorialOk);
}

void Tutorials::Start() {
    if (world().settings().hasKey(kSeenKey)) return;
    if (fw::GameObject* tutorial = Tutorial.get()) tutorial->SetActive(true);
    world().time().setTimeScale(0.0f);
    // Opened on its first page, so the first press already turns one.
    turnPage();
}

void Tutorials::tutorialOk() {
    world().audio().playCue("click");
    world().settings().setInt(kSeenKey, 0);
    turnPage();
}

void Tutorials::turnPage() {
    fw::GameObject* panel = tutorialPanel ? &tutorialPanel->gameObject() : nullptr;
    if (!panel || progress > static_cast<int>(panel->childCount()) - 1) {
        if (panel) panel->SetActive(false);
        world().time().setTimeScale(1.0f);
        return;
    }
    const auto showPage = [panel](int page, bool shown) {
        if (fw::GameObject* found = panel->child(static_cast<std::size_t>(page))) found->SetActive(shown);
    };
    panel->SetActive(true);
    showPage(progress, true);
    if (progress > 0) showPage(progress - 1, false);
    ++progress;
}
