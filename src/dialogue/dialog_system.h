#pragma once

#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"

class DialogController;

namespace fw {
class Animator;
class GameObject;
class Text;
}  // namespace fw

// One authored conversation and where it has got to: the lines in speaking order (the first speaker
// says the even ones, the second the odd ones), the speakers' talking triggers, and the two timed
// sequences that show a press's two lines. Owned by its DialogController, on which the sequences run.
struct DialogSystem {
    std::vector<std::string> dialogs;
    std::string talkAnimOne = "talkA";
    std::string talkAnimTwo = "talkB";

    fw::Ref<fw::GameObject> panel;
    fw::Ref<fw::GameObject> talkButton;
    DialogController* controller = nullptr;
    fw::Ref<fw::Text> teext;
    int iterator = 0;
    bool isFinished = false;
    fw::Ref<fw::Animator> firstPerson;
    fw::Ref<fw::Animator> SecondPerson;

    // Sets the record up for a new run; false (with the reason) when the panel has no text label on
    // its child 0.
    bool InitateDialog(DialogController& control, fw::Ref<fw::GameObject> DialogPanel,
                       fw::Ref<fw::GameObject> TalkButton, fw::Ref<fw::Animator> fperson,
                       fw::Ref<fw::Animator> sperson, std::string* failure = nullptr);
    // One press of the talk button: type 0 shows lines 2 s each, type 1 5 s each.
    void Dialog(int type);
    void CloseDialog();
    // A press's lines are being shown: a new begin now would run a second conversation over this one.
    bool talking() const { return sequenceRunning_; }

    static void describe(fw::Registry<DialogSystem>& r);

private:
    enum class Turn { Spoke, Closed };
    int lineCount() const { return static_cast<int>(dialogs.size()); }
    Turn speakerTurn(const fw::Ref<fw::Animator>& speaker, const std::string& usual, const std::string& last,
                     bool quietPlayerOnLastLine);
    void hidePanel();
    void offerNextPress();
    bool closedAfterLastLine();

    fw::Routine normalDialog();
    fw::Routine longDialog();

    bool sequenceRunning_ = false;
};
