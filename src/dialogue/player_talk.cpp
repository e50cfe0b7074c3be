/*
 * Forwards a talk press to the DialogController that setController stored; when the reference
 * yields none, the press does nothing.
 */
#include "dialogue/player_talk.h"

#include "dialogue/dialog_controller.h"

void PlayerTalk::describe(fw::Registry<PlayerTalk>& r) {
    r.purpose("On the player character: the talk button's press goes to the conversation registered last.");
    r.operation("Talk", &PlayerTalk::Talk);
    r.operation("setController", &PlayerTalk::setController);
}

void PlayerTalk::Talk() {
    if (DialogController* talking = controller.get()) talking->Talk();
}
