/*
 * Points the guide arrow at this object on Start and reports the stage done when something with
 * the player's tag enters the trigger. It also registers a rule that checks whether the
 * destination can be walked to from the level's start.
 */
#include "tasks/reach_to_destination.h"

#include "levelflow/level_manager.h"
#include "levelflow/pointer.h"
#include "platform/physics/collider.h"
#include "tasks/task_stage.h"

void ReachToDestination::describe(fw::Registry<ReachToDestination>& r) {
    r.purpose(
        "A destination stage: the player's guide arrow points at it, and the stage reports done when the "
        "player walks into its trigger volume.");
    r.field("player", &ReachToDestination::player);
    r.field("prefabInstructions", &ReachToDestination::prefabInstructions);
    r.required("player", "the player who walks there").stageTask();
    // An empty result means there is nothing to report, so a destination with no LevelManager
    // above it, or a level with no start, is passed over. A message with both points comes back
    // only when the scene query finds no way.
    r.rule("", "a destination the player can walk to from the level's start",
           [](const ReachToDestination& self, const fw::SceneQuery& scene) -> std::optional<std::string> {
               const LevelManager* level = self.getComponentInParent<LevelManager>();
               const fw::GameObject* start = level ? level->playerStart() : nullptr;
               if (!start) return std::nullopt;
               const glm::vec3 from = start->transform.position();
               const glm::vec3 to = self.gameObject().transform.position();
               if (scene.reachable(level->gameObject(), from, to)) return std::nullopt;
               return "no way from " + fw::pointText(from) + " to " + fw::pointText(to);
           });
    r.operation("Done", &ReachToDestination::Done);
}

void ReachToDestination::Start() {
    arrow = TaskStage::playerArrow();
    if (Pointer* guide = arrow.get()) guide->point = gameObject();
    TaskStage::passInstructions(*this, prefabInstructions);
}

void ReachToDestination::OnTriggerEnter(fw::Collider& other) {
    const fw::GameObject* walker = player.get();
    // The tag is compared, not the object, so any collider whose object has the player's tag
    // completes the stage.
    if (walker && other.gameObject().CompareTag(walker->tag)) Done();
}

void ReachToDestination::Done() {
    TaskStage::reportDone(*this);
}
