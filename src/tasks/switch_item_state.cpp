/*
 * Sets up one switch point and turns its use into a finished stage. Start gives the PickItem found
 * on or below this object its item and the player's controller as listener, then aims the guide
 * arrow at it. Update passes the button and that point to PickButton. StartWait, exposed as an
 * operation and not called within this class, starts the wait that ends in Done.
 */
#include "tasks/switch_item_state.h"

#include "levelflow/pointer.h"
#include "platform/ui/button.h"
#include "tasks/pick_button.h"
#include "tasks/pick_item.h"
#include "tasks/player_controller.h"
#include "tasks/task_stage.h"

namespace {
constexpr float kCompletionWait = 5.0f;
}

void SwitchItemState::describe(fw::Registry<SwitchItemState>& r) {
    r.purpose(
        "An item-state stage: the player walks to the switch point (a PickItem giving SWITCH_ITEM_STATE "
        "among this object and its descendants), presses the pick/drop button, and the item is switched on "
        "or off.");
    r.field("player", &SwitchItemState::player);
    r.field("pickup", &SwitchItemState::pickup);
    r.field("item", &SwitchItemState::item);
    r.field("playerArrow", &SwitchItemState::playerArrow);
    r.field("prefabInstructions", &SwitchItemState::prefabInstructions);
    r.stageTask();
    r.operation("StartWait", &SwitchItemState::StartWait);
    r.operation("Done", &SwitchItemState::Done);
}

void SwitchItemState::Start() {
    // An arrow assigned to the stage wins; the search under the player is only the fallback.
    if (!playerArrow) playerArrow = TaskStage::arrowOn(player.get());
    pickUpItem = getComponentInChildren<PickItem>(true);
    if (PickItem* point = pickUpItem.get()) {
        point->item = item;
        point->listener = player ? player->getComponent<PlayerController>() : nullptr;
        if (Pointer* arrow = playerArrow.get()) {
            arrow->gameObject().SetActive(true);
            arrow->point = point->gameObject();
        }
    }
    TaskStage::passInstructions(*this, prefabInstructions);
}

void SwitchItemState::Update() {
    const PickItem* point = pickUpItem.get();
    // A point hidden by itself or through a parent leaves the button alone.
    if (!point || !point->gameObject().activeInHierarchy()) return;
    PickButton::follow(pickup.get(), *point, point->listener.get());
}

void SwitchItemState::StartWait() {
    StartCoroutine(AnimDoneWait());
}

// Each StartWait runs its own wait, so two calls report done twice.
fw::Routine SwitchItemState::AnimDoneWait() {
    co_await fw::wait_seconds(kCompletionWait);
    Done();
}

void SwitchItemState::Done() {
    TaskStage::reportDone(*this);
}
