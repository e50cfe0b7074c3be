/*
 * Starts an animation when the tagged character enters the trigger, then reports the stage done
 * after a timed wait. With PLAY_ON_TRIGGER the point plays the clip and runs the wait itself. With
 * USE_BUTTON_TO_PLAY it hands itself to the PlayerController as the pending job, and that
 * controller plays the clip and calls Done later.
 */
#include "tasks/play_animation.h"

#include "platform/animation/animator.h"
#include "platform/core/scene_switches.h"
#include "platform/physics/character_controller.h"
#include "tasks/player_controller.h"
#include "tasks/task_stage.h"

namespace {
// PlayerController keeps its own copy of this factor for the button path, so change the two
// together.
constexpr float kAnimationShare = 1.5f;
}

void PlayAnimation::describe(fw::Registry<PlayAnimation>& r) {
    r.purpose(
        "An animation point: when the character walks in, its clip plays at once on the given animator, or "
        "on the player character after a press of the pick/drop button; the stage reports done when the "
        "animation has had time to finish (1.5 times the state's length).");
    r.field("anim", &PlayAnimation::anim);
    r.field("animator", &PlayAnimation::animator);
    r.field("pickDropButton", &PlayAnimation::pickDropButton);
    r.field("playOptions", &PlayAnimation::playOptions);
    r.choices("playOptions", {"PLAY_ON_TRIGGER", "USE_BUTTON_TO_PLAY"}).stageTask();
    r.operation("Done", &PlayAnimation::Done);
}

void PlayAnimation::OnTriggerEnter(fw::Collider& other) {
    fw::Animator* character = animator.get();
    // The walker is looked up from the animator, and without one every entry is ignored.
    const fw::CharacterController* walker =
        character ? character->getComponentInParent<fw::CharacterController>() : nullptr;
    if (!walker || !other.gameObject().CompareTag(walker->gameObject().tag)) return;
    switch (playOptions) {
        case PlayOptions::PLAY_ON_TRIGGER:
            character->Play(anim);
            // Layer 0 sets the wait: a 2 s state gives 3 s.
            StartCoroutine(FinishWait(kAnimationShare * character->currentStateLength(0)));
            break;
        case PlayOptions::USE_BUTTON_TO_PLAY:
            if (PlayerController* controller = character->getComponentInParent<PlayerController>())
                controller->playAnimation(this);
            fw::setActive(pickDropButton, true);
            break;
    }
}

fw::Routine PlayAnimation::FinishWait(float seconds) {
    co_await fw::wait_seconds(seconds);
    Done();
}

void PlayAnimation::Done() {
    TaskStage::reportDone(*this);
}
