#pragma once

#include "dialogue/dialog_system.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

class LevelManager;

namespace fw {
class Animator;
}

// A conversation stage: begins when it starts or when the player walks into its trigger volume,
// shows its two speakers' lines a press of the talk button at a time, and reports the stage done
// once every line has been shown.
class DialogController : public fw::Behaviour<DialogController, "DialogController"> {
public:
    enum class TalkTriggerMethod : int { ON_START = 0, ON_TRIGGER_ENTER = 1 };
    enum class TalkDelay : int { NORMAL_PAUSE = 0, LONG_PAUSE = 1 };

    fw::Ref<fw::GameObject> particles;
    fw::Ref<fw::GameObject> m_TalkPanel;
    fw::Ref<fw::GameObject> m_TalkButton;
    fw::Ref<fw::Animator> firstPerson;
    fw::Ref<fw::Animator> secondPerson;
    fw::Ref<LevelManager> levelManager;
    TalkTriggerMethod talkTriggerer = TalkTriggerMethod::ON_START;
    TalkDelay talkDelay = TalkDelay::NORMAL_PAUSE;
    DialogSystem dialogs;
    fw::Ref<fw::GameObject> player;

    void Talk();
    void DialogClosed();

    void Start() override;
    void OnTriggerEnter(fw::Collider& other) override;
    static void describe(fw::Registry<DialogController>& r);

private:
    void begin();
    void InitateTalk();
};
