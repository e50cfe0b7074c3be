/*
 * Runs the stage as two steps, and which of the two points is active tells where it stands. Start
 * gives both points the item and the controller. When the player enters a point, PickItem calls
 * SubTaskDone, which opens the wait for a press; Update takes the drop of the character's
 * pressWait as that press and calls ExecuteNextSubTask, which moves on to the place point or ends
 * in Done. Beside this, Update shows the talk panel once the item is in the hands.
 */
#include "tasks/pick_n_place.h"

#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "levelflow/pointer.h"
#include "platform/core/scene_switches.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tasks/pick_button.h"
#include "tasks/pick_item.h"
#include "tasks/player_controller.h"
#include "tasks/task_stage.h"

using fw::activeInHierarchy;
using fw::setActive;

namespace {

constexpr float kTalkSeconds = 4.0f;

}  // namespace

void PickNPlace::describe(fw::Registry<PickNPlace>& r) {
    r.purpose(
        "A pick-and-place stage: the guide arrow leads the player to the pick point, a press takes the item, "
        "the arrow moves on to the place point, and a press there puts it down (or drops it); the stage is "
        "then done.");
    r.field("Player", &PickNPlace::Player);
    r.field("pickup", &PickNPlace::pickup);
    r.field("PickPoint", &PickNPlace::PickPoint);
    r.field("PlacePoint", &PickNPlace::PlacePoint);
    r.field("item", &PickNPlace::item);
    r.field("talkPanel", &PickNPlace::talkPanel);
    r.field("talktext", &PickNPlace::talktext);
    r.field("playerArrow", &PickNPlace::playerArrow);
    r.field("levelManager", &PickNPlace::levelManager);
    r.field("prefabInstructions", &PickNPlace::prefabInstructions);
    r.field("info", &PickNPlace::info);
    r.stageTask();
    r.operation("ExecuteNextSubTask", &PickNPlace::ExecuteNextSubTask);
    r.operation("Done", &PickNPlace::Done);
    r.operation("SubTaskDone", &PickNPlace::SubTaskDone);
}

PlayerController* PickNPlace::controller() const {
    return Player ? Player->getComponent<PlayerController>() : nullptr;
}

void PickNPlace::pointArrowAt(const fw::Ref<fw::GameObject>& point) const {
    if (Pointer* arrow = playerArrow.get()) arrow->point = point;
}

void PickNPlace::Start() {
    if (!playerArrow) playerArrow = TaskStage::playerArrow();
    pickUpItem = PickPoint ? PickPoint->getComponent<PickItem>() : nullptr;
    dropItem = PlacePoint ? PlacePoint->getComponent<PickItem>() : nullptr;
    for (PickItem* point : {pickUpItem.get(), dropItem.get()}) {
        if (!point) continue;
        // Overwrites what the points held, so both steps work on the same item and report to the
        // same controller.
        point->item = item;
        point->listener = controller();
    }
    if (PickPoint && !PickPoint->activeInHierarchy()) {
        PickPoint->SetActive(true);
        if (Pointer* arrow = playerArrow.get()) {
            pointArrowAt(PickPoint);
            arrow->gameObject().SetActive(true);
        }
    }
    // A place point that is already showing means the stage begins at the second step. This has to
    // follow the block above, which may just have switched the pick point on.
    if (activeInHierarchy(PlacePoint)) setActive(PickPoint, false);
    // The item is put down in the style it was carried, whatever the place point was set to.
    if (pickUpItem && dropItem) dropItem->carryAnimations = pickUpItem->carryAnimations;
    TaskStage::passInstructions(*this, prefabInstructions, levelManager);
    if (fw::Text* label = talktext.get()) label->setText(info);
}

// The place point's when it is showing, else the pick point's.
const PickItem* PickNPlace::activePoint() const {
    if (dropItem && dropItem->gameObject().activeInHierarchy()) return dropItem.get();
    if (pickUpItem && pickUpItem->gameObject().activeInHierarchy()) return pickUpItem.get();
    return nullptr;
}

void PickNPlace::Update() {
    const PlayerController* character = controller();
    // The stage's own flag is needed because pressWait is also false before the player has reached
    // a point, and that must not pass for a press.
    if (playerButtonPressWait && character && !character->pressWait) ExecuteNextSubTask();
    // Asked after the step above, so the button follows a point that has just become active; its
    // showPickButton is normally still false, which hides the button.
    if (const PickItem* point = activePoint()) PickButton::follow(pickup.get(), *point, character);

    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    const fw::GameObject* player = manager ? manager->player.get() : nullptr;
    const PlayerController* holder = player ? player->getComponent<PlayerController>() : nullptr;
    // The notice speaks of the item in the hands, so it waits until the pick-up has taken the item.
    const bool inHands = holder && holder->b_PickedUp && item && !item->activeInHierarchy();
    // ShowTalk sets talkShown and nothing here clears it, so the notice does not return when the
    // item is taken again.
    if (inHands && !talkShown) StartCoroutine(ShowTalk());
}

fw::Routine PickNPlace::ShowTalk() {
    talkShown = true;
    setActive(talkPanel, true);
    co_await fw::wait_seconds(kTalkSeconds);
    setActive(talkPanel, false);
}

void PickNPlace::ExecuteNextSubTask() {
    // Cleared first, so one press makes one step; the next wait opens when the player enters the
    // next point.
    playerButtonPressWait = false;
    // Only one branch may run per call: the first switches the place point on, and a separate
    // second test would then finish the stage on the same press.
    if (pickUpItem && pickUpItem->gameObject().activeInHierarchy()) {
        setActive(PickPoint, false);
        setActive(PlacePoint, true);
        pointArrowAt(PlacePoint);
    } else if (dropItem && dropItem->gameObject().activeInHierarchy()) {
        setActive(PlacePoint, false);
        if (Pointer* arrow = playerArrow.get()) arrow->gameObject().SetActive(false);
        Done();
    }
}

void PickNPlace::Done() {
    TaskStage::reportDone(*this, levelManager);
}

void PickNPlace::SubTaskDone() {
    // Marks the start of a wait, not a finished step. PickItem raises pressWait just before
    // calling this; in the opposite order the wait could be taken for a press already made.
    playerButtonPressWait = true;
}
