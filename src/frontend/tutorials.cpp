/*
 * Walks through the children of a panel with progress as the index of the next one to show. Start
 * does nothing once the seen key exists; otherwise it stops the clock and calls turnPage, which
 * tutorialOk then calls for each press until the pages run out and the clock runs again. Update
 * handles the way back.
 */
#include "frontend/tutorials.h"

#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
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

void Tutorials::Update() {
    if (showing() && world().input().getKeyDown(fw::KeyCode::Escape)) turnBack();
}

bool Tutorials::showing() const {
    const fw::GameObject* panel = panelObject();
    return panel && panel->activeInHierarchy();
}

void Tutorials::tutorialOk() {
    world().audio().playCue("click");
    // Stored on the first press already, so a tutorial left halfway does not open again at the
    // next start.
    world().settings().setInt(kSeenKey, 0);
    turnPage();
}

fw::GameObject* Tutorials::panelObject() const {
    return tutorialPanel ? &tutorialPanel->gameObject() : nullptr;
}

namespace {
void showPage(fw::GameObject& panel, int page, bool shown) {
    if (fw::GameObject* found = panel.child(static_cast<std::size_t>(page))) found->SetActive(shown);
}
}  // namespace

// With three pages, Start shows page 0 and sets progress to 1. Two presses show pages 1 and 2, and
// the third finds progress 3 above the last index 2 and closes the panel.
void Tutorials::turnPage() {
    fw::GameObject* panel = panelObject();
    // The count becomes an int before the subtraction, so a panel without pages gives -1 and
    // closes at once. A missing panel also ends here, so the clock that Start stopped runs again.
    if (!panel || progress > static_cast<int>(panel->childCount()) - 1) {
        if (panel) panel->SetActive(false);
        world().time().setTimeScale(1.0f);
        return;
    }
    panel->SetActive(true);
    showPage(*panel, progress, true);
    if (progress > 0) showPage(*panel, progress - 1, false);
    ++progress;
}

// The page on show is the one before progress; the first page has none before it.
void Tutorials::turnBack() {
    if (progress < 2) return;
    // Update calls this only while showing() holds, so the panel object exists here.
    fw::GameObject& panel = *panelObject();
    showPage(panel, progress - 1, false);
    showPage(panel, progress - 2, true);
    --progress;
}
