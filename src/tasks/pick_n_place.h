#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"

class LevelManager;
class PickItem;
class PlayerController;
class Pointer;

namespace fw {
class Button;
class Text;
}  // namespace fw

// A pick-and-place stage: the guide arrow leads the player to the pick point, a press takes the item,
// the arrow moves on to the place point, and a press there puts it down (or drops it); the stage is
// then done. Shows a pop-up for 4 s the first time the player holds the item.
class PickNPlace : public fw::Behaviour<PickNPlace, "PickNPlace"> {
public:
    fw::Ref<fw::GameObject> Player;
    fw::Ref<fw::Button> pickup;
    fw::Ref<fw::GameObject> PickPoint;
    fw::Ref<fw::GameObject> PlacePoint;
    fw::Ref<fw::GameObject> item;
    fw::Ref<fw::GameObject> talkPanel;
    fw::Ref<fw::Text> talktext;
    fw::Ref<Pointer> playerArrow;
    fw::Ref<LevelManager> levelManager;
    std::string prefabInstructions;
    std::string info = "Go back to last car and throw bomb away from broken door.";
    fw::Ref<PickItem> pickUpItem;
    fw::Ref<PickItem> dropItem;
    bool playerButtonPressWait = false;
    bool talkShown = false;

    void ExecuteNextSubTask();
    void Done();
    void SubTaskDone();

    void Start() override;
    void Update() override;
    static void describe(fw::Registry<PickNPlace>& r);

private:
    PlayerController* controller() const;
    const PickItem* activePoint() const;
    void pointArrowAt(const fw::Ref<fw::GameObject>& point) const;
    fw::Routine ShowTalk();
};
