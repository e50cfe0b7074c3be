/*
 * Ties a conversation to the level: it finds the player, sets the talk up at Start or on a trigger
 * entry, offers the talk button and reports the end. Both kinds of start go through begin(), while
 * the conversation itself is left to the dialogs member, which is handed this controller during
 * setup. Talk then runs it with the chosen delay, and DialogClosed tells a LevelManager that the
 * stage is done.
 */
#include "dialogue/dialog_controller.h"

#include "dialogue/player_talk.h"
#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_switches.h"
#include "platform/physics/collider.h"
#include "platform/world/world.h"

void DialogController::describe(fw::Registry<DialogController>& r) {
    r.field("particles", &DialogController::particles);
    r.field("m_TalkPanel", &DialogController::m_TalkPanel);
    r.field("m_TalkButton", &DialogController::m_TalkButton);
    r.field("firstPerson", &DialogController::firstPerson);
    r.field("secondPerson", &DialogController::secondPerson);
    r.field("levelManager", &DialogController::levelManager);
    r.field("talkTriggerer", &DialogController::talkTriggerer);
    r.field("talkDelay", &DialogController::talkDelay);
    r.field("dialogs", &DialogController::dialogs);
    r.operation("Talk", &DialogController::Talk);
    r.operation("DialogClosed", &DialogController::DialogClosed);
}

void DialogController::Start() {
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    // Without a manager the player stays empty. A trigger start is then ruled out, since
    // OnTriggerEnter compares against the player's tag, but an ON_START conversation still begins.
    player = manager ? manager->player : fw::Ref<fw::GameObject>();
    if (PlayerTalk* talk = player ? player->getComponent<PlayerTalk>() : nullptr) talk->setController(this);
    if (talkTriggerer == TalkTriggerMethod::ON_START) begin();
}

// Walking back in starts the conversation over, unless its lines are showing: that would play a
// second conversation over the first, each closing it.
void DialogController::OnTriggerEnter(fw::Collider& other) {
    if (talkTriggerer != TalkTriggerMethod::ON_TRIGGER_ENTER || !player || dialogs.talking()) return;
    if (other.gameObject().CompareTag(player->tag)) begin();
}

void DialogController::begin() {
    fw::setActive(particles, false);
    InitateTalk();
}

// A conversation that cannot be set up is reported and offers no talk button.
void DialogController::InitateTalk() {
    std::string failure;
    if (!dialogs.InitateDialog(*this, m_TalkPanel, m_TalkButton, firstPerson, secondPerson, &failure)) {
        world().log().error("DialogController " + gameObject().path() + ": " + failure);
        return;
    }
    fw::setActive(m_TalkButton, true);
}

void DialogController::Talk() {
    // The delay is handed over as a number: 0 for NORMAL_PAUSE and 1 for any other setting.
    dialogs.Dialog(talkDelay == TalkDelay::NORMAL_PAUSE ? 0 : 1);
}

void DialogController::DialogClosed() {
    // An assigned level wins; otherwise the search starts from this object and its parents, and if
    // none is found the closing goes unreported.
    LevelManager* level = levelManager ? levelManager.get() : getComponentInParent<LevelManager>();
    if (level) level->StageDone(*this);
}
