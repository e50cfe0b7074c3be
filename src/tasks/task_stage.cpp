/*
 * Links a task component to the level around it. Reporting done and passing instructions both go
 * through sequencer, so with the same arguments they reach the same LevelManager, and both do
 * nothing when none is found.
 */
#include "tasks/task_stage.h"

#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "levelflow/pointer.h"

// A given manager wins over an ancestor's, so a task outside the level's hierarchy can still
// report.
LevelManager* TaskStage::sequencer(const fw::Component& task, const fw::Ref<LevelManager>& given) {
    if (LevelManager* own = given.get()) return own;
    return task.getComponentInParent<LevelManager>();
}

void TaskStage::reportDone(const fw::Component& task, const fw::Ref<LevelManager>& given) {
    if (LevelManager* level = sequencer(task, given)) level->StageDone(task);
}

void TaskStage::passInstructions(const fw::Component& task, const std::string& instructions,
                                 const fw::Ref<LevelManager>& given) {
    if (LevelManager* level = sequencer(task, given)) level->setInstructions(instructions);
}

Pointer* TaskStage::arrowOn(const fw::GameObject* character) {
    return character ? character->getComponentInChildren<Pointer>(true) : nullptr;
}

// Null when there is no game manager, no player or no arrow, so callers must check.
Pointer* TaskStage::playerArrow() {
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    return manager ? arrowOn(manager->player.get()) : nullptr;
}
