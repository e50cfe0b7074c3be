/*
 * Derives the button's visibility from the point's showPickButton and the controller's pressWait.
 * With the player inside but no press awaited, the button stays as it is.
 */
#include "tasks/pick_button.h"

#include "platform/ui/button.h"
#include "tasks/pick_item.h"
#include "tasks/player_controller.h"

void PickButton::follow(fw::Button* button, const PickItem& point, const PlayerController* controller) {
    if (!button) return;
    fw::GameObject& shown = button->gameObject();
    if (point.showPickButton && controller && controller->pressWait) {
        if (!shown.activeSelf()) shown.SetActive(true);
    } else if (!point.showPickButton) {
        if (shown.activeSelf()) shown.SetActive(false);
    }
}
