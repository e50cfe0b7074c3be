#include "levelflow/cl_manager.h"

#include "levelflow/cl_progress.h"
#include "platform/world/world.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/image.h"

void CLManager::describe(fw::Registry<CLManager>& r) {
    r.purpose(
        "The level select: unlocked levels show their own picture, locked ones a lock; choosing an unlocked level stores it as the one to play and goes to the loading screen.");
    r.field("levelIcons", &CLManager::levelIcons);
    r.field("container", &CLManager::container);
    r.field("lockImage", &CLManager::lockImage);
    r.operation("setLevel", &CLManager::setLevel);
}

void CLManager::Start() {
    const fw::SettingsStore& settings = world().settings();
    level = settings.getInt(levelKey);
    showIcons(settings.getInt(CLProgress::questKey));
}

void CLManager::showIcons(int unlocked) const {
    const fw::GameObject* icons = container.get();
    if (!icons) return;
    for (std::size_t i = 0; i < icons->childCount(); ++i) {
        fw::Image* image = icons->child(i)->getComponent<fw::Image>();
        if (!image) continue;
        const int index = static_cast<int>(i);
        // An unlocked icon without a picture of its own keeps the authored one.
        if (index <= unlocked && i < levelIcons.size()) image->sprite = levelIcons[i];
        if (index > unlocked) image->sprite = lockImage;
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
        return;
    }
    settings.setInt(levelKey, selectedLevel);
    world().scenes().LoadScene("Loading");
}
