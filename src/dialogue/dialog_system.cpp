/*
 * Plays a conversation a press at a time. InitateDialog binds the panel, label, speakers and
 * controller and rewinds iterator, the index of the next line to show; until it has succeeded
 * once, Dialog does nothing. Each accepted press hides the talk button and starts one coroutine on
 * the controller, which gives the first speaker a turn, pauses, then gives the second one. The
 * button comes back through offerNextPress unless isFinished is set. CloseDialog ends the run and
 * tells the controller through DialogClosed.
 */
#include "dialogue/dialog_system.h"

#include "dialogue/dialog_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_switches.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

using fw::setActive;

namespace {

constexpr float kNormalLine = 2.0f;  // seconds a line shows
constexpr float kLongLine = 5.0f;
constexpr float kGap = 1.0f;  // seconds between the two speakers' lines
constexpr int kNormal = 0;
constexpr int kLong = 1;

}  // namespace

void DialogSystem::describe(fw::Registry<DialogSystem>& r) {
    r.field("dialogs", &DialogSystem::dialogs);
    r.field("talkAnimOne", &DialogSystem::talkAnimOne);
    r.field("talkAnimTwo", &DialogSystem::talkAnimTwo);
}

bool DialogSystem::InitateDialog(DialogController& control, fw::Ref<fw::GameObject> DialogPanel,
                                 fw::Ref<fw::GameObject> TalkButton, fw::Ref<fw::Animator> fperson,
                                 fw::Ref<fw::Animator> sperson, std::string* failure) {
    // The label is looked up before any member is written, so a failed call leaves the state of
    // the previous run as it was.
    const fw::GameObject* shownOn = DialogPanel.get();
    fw::Text* label =
        shownOn && shownOn->childCount() > 0 ? shownOn->child(0)->getComponent<fw::Text>() : nullptr;
    if (!label) {
        if (failure)
            *failure = shownOn ? "the talk panel " + shownOn->path() + " has no text label on its child 0"
                               : "no talk panel is set";
        return false;
    }
    panel = DialogPanel;
    teext = label;
    controller = &control;
    iterator = 0;
    firstPerson = fperson;
    SecondPerson = sperson;
    talkButton = TalkButton;
    isFinished = false;
    return true;
}

void DialogSystem::Dialog(int type) {
    if (!controller) return;
    // An empty conversation closes on its first press, since 0 >= 0. This test precedes the type
    // check, so a press of any type can close.
    if (iterator >= lineCount()) {
        CloseDialog();
        return;
    }
    if (type != kNormal && type != kLong) return;
    setActive(talkButton, false);
    sequenceRunning_ = true;
    controller->StartCoroutine(type == kNormal ? normalDialog() : longDialog());
}

// Shows the next line for one speaker, who plays the usual talking trigger, or the other one on the
// conversation's last line. A turn that finds no line left closes the conversation instead.
DialogSystem::Turn DialogSystem::speakerTurn(const fw::Ref<fw::Animator>& speaker, const std::string& usual,
                                             const std::string& last, bool quietPlayerOnLastLine) {
    setActive(panel, true);
    const std::string* trigger = nullptr;
    // With four lines, indexes 0 to 2 use the usual trigger and index 3 uses the last one.
    if (iterator < lineCount() - 1) {
        if (fw::Text* label = teext.get(); label && !label->gameObject().activeSelf())
            label->gameObject().SetActive(true);
        trigger = &usual;
    } else if (iterator == lineCount() - 1) {
        trigger = &last;
        // Only the animation is dropped here; the text, cue and count below still happen.
        if (quietPlayerOnLastLine && speaker && speaker->gameObject().CompareTag("Player")) trigger = nullptr;
    } else {
        CloseDialog();
        return Turn::Closed;
    }
    if (fw::Animator* talking = speaker.get(); talking && trigger) talking->SetTrigger(*trigger);
    if (fw::Text* label = teext.get()) label->setText(dialogs[static_cast<std::size_t>(iterator)]);
    if (controller) controller->world().audio().playCue("talk");
    // Advanced after the text is set, so from here iterator equals the number of lines shown,
    // which closedAfterLastLine compares with the total.
    ++iterator;
    return Turn::Spoke;
}

void DialogSystem::hidePanel() {
    setActive(panel, false);
}

void DialogSystem::offerNextPress() {
    sequenceRunning_ = false;
    hidePanel();
    if (!isFinished) setActive(talkButton, true);
}

// Closes the conversation once its last line has been shown.
bool DialogSystem::closedAfterLastLine() {
    if (iterator != lineCount()) return false;
    CloseDialog();
    return true;
}

fw::Routine DialogSystem::normalDialog() {
    if (speakerTurn(firstPerson, talkAnimOne, talkAnimTwo, false) == Turn::Closed) co_return;
    co_await fw::wait_seconds(kNormalLine);
    if (closedAfterLastLine()) co_return;
    hidePanel();
    co_await fw::wait_seconds(kGap);
    if (speakerTurn(SecondPerson, talkAnimTwo, talkAnimOne, false) == Turn::Closed) co_return;
    co_await fw::wait_seconds(kNormalLine);
    if (closedAfterLastLine()) co_return;
    offerNextPress();
}

// Closes only in a turn that finds no line left; the next press closes a conversation whose last
// line has been shown.
fw::Routine DialogSystem::longDialog() {
    // With four lines, the second press ends with the button offered again and a third press
    // closes. With three, the second speaker's turn closes, and offerNextPress then leaves the
    // button hidden because isFinished is set.
    speakerTurn(firstPerson, talkAnimOne, talkAnimTwo, false);
    co_await fw::wait_seconds(kLongLine);
    hidePanel();
    co_await fw::wait_seconds(kGap);
    speakerTurn(SecondPerson, talkAnimTwo, talkAnimOne, true);
    co_await fw::wait_seconds(kLongLine);
    offerNextPress();
}

void DialogSystem::CloseDialog() {
    sequenceRunning_ = false;
    hidePanel();
    setActive(talkButton, false);
    if (controller) controller->DialogClosed();
    isFinished = true;
}
