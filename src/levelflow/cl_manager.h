#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/routine/routine.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

// The level select: unlocked levels show their own picture and number, locked ones a lock alone; choosing an unlocked
// level stores it as the one to play and goes to the loading screen. A locked level answers with a
// notice and a sound; the coins are shown, and Back returns to the main menu. The icons and coins are
// right from the load on, so an interstitial over the first frames covers the true screen.
class CLManager : public fw::Behaviour<CLManager, "CLManager"> {
public:
    static constexpr const char* levelKey = "Level";

    int level = 0;
    std::vector<const fw::Sprite*> levelIcons;  // by level index
    fw::Ref<fw::GameObject> container;          // child i is the icon of level index i
    const fw::Sprite* lockImage = nullptr;
    fw::Ref<fw::Text> coins;         // the coins the player has
    fw::Ref<fw::Text> lockedNotice;  // says which level to win first; shown for a moment

    void Awake() override;
    void Update() override;
    void setLevel(int selectedLevel);
    void Back();

    static void describe(fw::Registry<CLManager>& r);

private:
    void showIcons(int unlocked) const;
    bool backKeyHeld() const;
    void answerLocked(int selectedLevel);
    fw::Routine HideLockedNotice(int shown);

    int noticesShown_ = 0;  // a notice hides only if no later one replaced it
};
