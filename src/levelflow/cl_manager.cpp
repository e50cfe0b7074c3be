#include "levelflow/cl_manager.h"

#include <string>

#include <fmt/format.h>

#include "levelflow/cl_progress.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_switches.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace {
// Real seconds: a paused clock must not leave the notice up.
constexpr float kLockedNoticeSeconds = 2.0f;
}  // namespace

void CLManager::describe(fw::Registry<CLManager>& r) {
    r.purpose(
        "The level select: unlocked levels show their own picture, locked ones a lock; choosing an unlocked level stores it as the one to play and goes to the loading screen.");
    r.field("levelIcons", &CLManager::levelIcons);
    r.field("container", &CLManager::container);
    r.field("lockImage", &CLManager::lockImage);
    r.field("coins", &CLManager::coins);
    r.field("lockedNotice", &CLManager::lockedNotice);
    r.operation("setLevel", &CLManager::setLevel);
    r.operation("Back", &CLManager::Back);
}

void CLManager::Awake() {
    const fw::SettingsStore& settings = world().settings();
    level = settings.getInt(levelKey);
    showIcons(settings.getInt(CLProgress::questKey));
    if (fw::Text* label = coins.get()) label->setText(std::to_string(settings.getInt(CLProgress::coinsKey)));
}

void CLManager::showIcons(int unlocked) const {
    const fw::GameObject* icons = container.get();
    if (!icons) return;
    for (std::size_t i = 0; i < icons->childCount(); ++i) {
        fw::GameObject& icon = *icons->child(i);
        fw::Image* image = icon.getComponent<fw::Image>();
        if (!image) continue;
        const bool locked = static_cast<int>(i) > unlocked;
        // An unlocked icon without a picture of its own keeps the authored one.
        if (!locked && i < levelIcons.size()) image->sprite = levelIcons[i];
        if (locked) image->sprite = lockImage;
        // The lock is the whole picture: a number would show as a smudge on its dark body.
        for (fw::GameObject* label : icon.children())
            if (label->getComponent<fw::Text>()) label->SetActive(!locked);
    }
}

void CLManager::Update() {
    if (backKeyHeld()) world().scenes().LoadScene("MainMenu");
}

bool CLManager::backKeyHeld() const {
    return world().application().platform == fw::RuntimePlatform::Android &&
           world().input().getKey(fw::KeyCode::Escape);
}

void CLManager::setLevel(int selectedLevel) {
    fw::SettingsStore& settings = world().settings();
    if (settings.getInt(CLProgress::questKey) < selectedLevel) {
        world().log().info("Level locked");
        answerLocked(selectedLevel);
        return;
    }
    world().audio().playCue("tile");
    settings.setInt(levelKey, selectedLevel);
    world().scenes().LoadScene("Loading");
}

void CLManager::Back() {
    world().audio().playCue("click");
    world().scenes().LoadScene("MainMenu");
}

// Levels unlock one after another, so the level to win first is the one before the chosen one.
void CLManager::answerLocked(int selectedLevel) {
    world().audio().playCue("tile_locked");
    fw::Text* notice = lockedNotice.get();
    if (!notice) return;
    // Shown numbers count from 1; widened so a call with the largest int still names its level.
    const long long shown = static_cast<long long>(selectedLevel) + 1;
    notice->setText(fmt::format("Level {} is locked: win level {} first.", shown, selectedLevel));
    notice->gameObject().SetActive(true);
    StartCoroutine(HideLockedNotice(++noticesShown_));
}

fw::Routine CLManager::HideLockedNotice(int shown) {
    co_await fw::wait_unscaled(kLockedNoticeSeconds);
    if (shown == noticesShown_) fw::setObjectActive(lockedNotice, false);
}
