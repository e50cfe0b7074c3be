#pragma once

#include <string>

#include "platform/core/ref.h"
#include "platform/routine/routine.h"

class AdSchedule;
class LevelCamera;
class LevelSounds;

namespace fw {
class Component;
class GameObject;
class Text;
}  // namespace fw

// The level's pop-ups and pause menu: the start pop-up with the level's instructions, the instruction
// pop-up, the success pop-up, the failure pop-up that alternates with a skip offer across levels and
// runs, the rate-us pop-up and the pause menu. Each pop-up is a panel with its own animation
// controller; showing one is a short timed sequence that ends by pausing the game (time scale 0), and
// the buttons that close them let it run again.
class LevelPopUps {
public:
    // The game manager's fields this works on.
    struct Panels {
        fw::Ref<fw::GameObject>& startPanel;
        fw::Ref<fw::GameObject>& infoPanel;
        fw::Ref<fw::GameObject>& infoButton;
        fw::Ref<fw::GameObject>& successPanel;
        fw::Ref<fw::GameObject>& failedPanel;
        fw::Ref<fw::GameObject>& skipPanel;
        fw::Ref<fw::GameObject>& rateusPanel;
        fw::Ref<fw::GameObject>& pausePanel;
        fw::Ref<fw::GameObject>& blackScreen;
        fw::Ref<fw::Text>& infoText;
        fw::Ref<fw::Text>& startText;
        bool& levelup;
        bool& levelConcluded;
    };

    LevelPopUps(fw::Component& owner, Panels panels, const LevelSounds& sounds, const LevelCamera& camera,
                const AdSchedule& ads)
        : owner_(owner), panels_(panels), sounds_(sounds), camera_(camera), ads_(ads) {}

    // The first text label of the instruction and start panels, found once the scene is built.
    void bindTexts();

    void showStart(float wait);
    void confirmStart();
    void showInstructions();
    void hideInstructions();
    void setInstructions(const std::string& text);
    void setStartInfo(const std::string& text);

    void showSuccess();
    void hideSuccess();
    void showFailure(float wait);
    void skip();
    void okDone();
    void skipYes();
    void skipNo();

    void showRateUs();
    void rateUs();
    void later();

    void pause();
    // The back key: shows the pause menu in every frame in which it is held, over any pop-up.
    void holdPaused();
    // Lets the game run as it did when the pause menu opened: a pop-up that held the game before it
    // (the start pop-up, a level's end) still holds it.
    void resume();

private:
    void setTimeScale(float scale) const;

    fw::Routine StartSequence(float wait);
    fw::Routine HideStartPanel();
    fw::Routine HideInstructionPanel();
    fw::Routine SuccessSequence();
    fw::Routine FailureSequence(float wait);
    fw::Routine RateUsSequence();
    fw::Routine HidePausePanel();
    // The failure panel's alternative endings; no control of the current panels starts them.
    fw::Routine doneok();
    fw::Routine NotSkipping();

    fw::Component& owner_;
    Panels panels_;
    const LevelSounds& sounds_;
    const LevelCamera& camera_;
    const AdSchedule& ads_;
    int startConfirmations_ = 0;  // start confirmations so far
    float scaleBeforePause_ = 1.0f;
};
