/*
 * Sorts whatever enters the trigger by its tag. A computer beast only leaves a mark in AIFirst;
 * the race is decided when the player enters, which reads that mark and leads either to the loss
 * reason and a failed level or to the celebration and a finished stage.
 */
#include "race/finish_line.h"

#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_switches.h"
#include "platform/physics/collider.h"

void FinishLine::describe(fw::Registry<FinishLine>& r) {
    r.tags({"AI", "Player"});
    r.field("first", &FinishLine::first);
    r.field("AIFirst", &FinishLine::AIFirst);
    r.field("FinishParticles", &FinishLine::FinishParticles);
    r.field("FinishCamParicles", &FinishLine::FinishCamParicles);
    r.field("finishSound", &FinishLine::finishSound);
}

// Every crossing of the player reports again: a lost race fails again, a won one celebrates again.
void FinishLine::OnTriggerEnter(fw::Collider& other) {
    const fw::GameObject& swimmer = other.gameObject();
    if (swimmer.CompareTag("AI")) {
        AIFirst = true;
        return;
    }
    if (!swimmer.CompareTag("Player")) return;
    LevelManager* level = getComponentInParent<LevelManager>();
    // A win sticks: once first is set, a computer beast crossing later still sets AIFirst, but the
    // player's next crossing celebrates again.
    if (!first && AIFirst) {
        if (InteractionGameManager* manager = InteractionGameManager::instance.get())
            manager->ShowLossReason(kLossReason);
        if (level) level->levelFailed();
        return;
    }
    first = true;
    celebrate();
    if (level) level->StageDone(*this);
}

void FinishLine::celebrate() const {
    if (const InteractionGameManager* manager = InteractionGameManager::instance.get()) {
        // The sound needs the manager's audio source; without one the particles are still switched
        // on.
        if (fw::AudioSource* source = manager->getComponent<fw::AudioSource>())
            source->PlayOneShot(finishSound);
    }
    fw::setActive(FinishParticles, true);
    fw::setActive(FinishCamParicles, true);
}
