#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"

namespace fw {
class Animator;
}

// An animation point: when the character walks in, its clip plays at once on the given animator, or
// on the player character after a press of the pick/drop button; the stage reports done when the
// animation has had time to finish (1.5 times the state's length).
class PlayAnimation : public fw::Behaviour<PlayAnimation, "PlayAnimation"> {
public:
    enum class PlayOptions : int { PLAY_ON_TRIGGER = 0, USE_BUTTON_TO_PLAY = 1 };

    std::string anim;  // the clip's name: the animator plays the state of that name
    fw::Ref<fw::Animator> animator;
    fw::Ref<fw::GameObject> pickDropButton;
    PlayOptions playOptions = PlayOptions::PLAY_ON_TRIGGER;

    void Done();

    void OnTriggerEnter(fw::Collider& other) override;
    static void describe(fw::Registry<PlayAnimation>& r);

private:
    fw::Routine FinishWait(float seconds);
};
