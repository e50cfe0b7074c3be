#include "tasks/reach_to_destination.h"

#include "levelflow/pointer.h"
#include "platform/physics/collider.h"
#include "tasks/task_stage.h"

void ReachToDestination::describe(fw::Registry<ReachToDestination>& r) {
    r.purpose(
        "A destination stage: the player's guide arrow points at it, and the stage reports done when the "
        "player walks into its trigger volume.");
    r.field("player", &ReachToDestination::player);
    r.field("prefabInstructions", &ReachToDestination::prefabInstructions);
    r.operation("Done", &ReachToDestination::Done);
}

void ReachToDestination::Start() {
    arrow = TaskStage::playerArrow();
    if (Pointer* guide = arrow.get()) guide->point = gameObject();
    TaskStage::passInstructions(*this, prefabInstructions);
}

void ReachToDestination::OnTriggerEnter(fw::Collider& other) {
    const fw::GameObject* walker = player.get();
    if (walker && other.gameObject().CompareTag(walker->tag)) Done();
}

void ReachToDestination::Done() {
    TaskStage::reportDone(*this);
}
