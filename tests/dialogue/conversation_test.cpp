/*
 * Plays conversations between two speakers in simulated time and checks what shows on the panel,
 * when the talk button returns and when the level's sequence moves on. The Conversation fixture
 * builds the scene and runs it briefly; tests then alternate press(), which starts a turn of up to
 * two lines, with run(), which lets the waits pass. Results are read from the panel, the
 * animators' recorded triggers and the sequencer's counter.
 */
#include <gtest/gtest.h>

#include "dialogue/dialog_controller.h"
#include "dialogue/player_talk.h"
#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace {

// A step lasts 0.02 s. Tests bracket a moment by stopping just short of it and then going just
// past: 1.96 s and another 0.06 s straddle the 2 s mark.
constexpr float kFps = 50.0f;
using Trigger = DialogController::TalkTriggerMethod;
using Delay = DialogController::TalkDelay;

// A level with one conversation stage (and a second stage to move on to), two speakers whose
// animators record their triggers, the talk panel with its label on child 0 and the talk button.
struct Conversation {
    Conversation(Trigger trigger, Delay delay, std::vector<std::string> lines) {
        world.construct([&] {
            player = &world.createObject("Walker");
            player->tag = "Player";
            player->addComponent<fw::CharacterController>();
            first = &player->addComponent<fw::Animator>();
            talk = &player->addComponent<PlayerTalk>();
            second = &world.createObject("Foreman").addComponent<fw::Animator>();
            panel = &world.createObject("TalkPanel");
            panel->SetActive(false);
            label = &world.createObject("Line", panel).addComponent<fw::Text>();
            button = &world.createObject("TalkButton");
            button->SetActive(false);
            particles = &world.createObject("Sparkles");
            world.createObject("GameManager").addComponent<InteractionGameManager>().player = player;

            fw::GameObject& level = world.createObject("Level");
            // The trigger box around Spot reaches from -1 to 1 on each axis, so x = -10 is well
            // outside. Tests move the player back to the same place to leave the box.
            world.createObject("PlayerPosition", &level).transform.localPosition = {-10.0f, 0.0f, 0.0f};
            sequencer = &level.addComponent<LevelManager>();
            // This is far longer than the time a test simulates, so the wait doesn't run out
            // during one.
            sequencer->startWait = 1e6f;
            sequencer->rotateCameraOnLevelFinish = false;
            for (int i = 0; i < 2; ++i) {
                fw::GameObject& stage = world.createObject("Stage" + std::to_string(i), &level);
                stage.SetActive(false);
                ActionPrefabContainer entry(i);
                entry.prefab = stage;
                sequencer->actionPrefabs.push_back(entry);
            }
            fw::GameObject& spot = world.createObject("Spot", world.findPath("Level/Stage0"));
            auto& volume = spot.addComponent<fw::BoxCollider>();
            volume.isTrigger = true;
            volume.size = {2.0f, 2.0f, 2.0f};
            controller = &spot.addComponent<DialogController>();
            controller->particles = particles;
            controller->m_TalkPanel = panel;
            controller->m_TalkButton = button;
            controller->firstPerson = first;
            controller->secondPerson = second;
            controller->talkTriggerer = trigger;
            controller->talkDelay = delay;
            controller->dialogs.dialogs = std::move(lines);
        });
        // Five steps let the components start, so an ON_START conversation already offers its
        // button when the constructor returns.
        run(0.1f);
    }
    void run(float seconds) { world.run(seconds, kFps); }
    void walkIn() {
        player->transform.setPosition({0.0f, 0.0f, 0.0f});
        // Moving the transform is not enough by itself; the step gives physics the chance to
        // notice the overlap and report the entry.
        world.step(1.0f / kFps);
    }
    void press() {
        // A failed ASSERT returns from press() alone. Talk() is then skipped, but the calling test
        // carries on with its next line.
        ASSERT_TRUE(button->activeSelf()) << "the talk button is there to press";
        talk->Talk();
    }
    // A hidden panel reads as "-", so text left in the label is not mistaken for a line on show.
    std::string shown() const { return panel->activeSelf() ? label->text() : "-"; }
    int done() const { return sequencer->prefabcounter; }

    fw::World world;
    fw::GameObject* player = nullptr;
    fw::Animator* first = nullptr;
    fw::Animator* second = nullptr;
    PlayerTalk* talk = nullptr;
    fw::GameObject* panel = nullptr;
    fw::Text* label = nullptr;
    fw::GameObject* button = nullptr;
    fw::GameObject* particles = nullptr;
    LevelManager* sequencer = nullptr;
    DialogController* controller = nullptr;
};

TEST(Conversation, NormalPauseShowsTwoLinesAPressTwoSecondsEachAndClosesAfterTheLast) {
    Conversation c(Trigger::ON_START, Delay::NORMAL_PAUSE,
                   {"Hello", "Hi there", "Crates?", "Over there", "Thanks"});
    EXPECT_EQ(c.talk->controller.get(), c.controller) << "the talk button drives this conversation";
    EXPECT_FALSE(c.particles->activeSelf());
    EXPECT_EQ(c.shown(), "-") << "the first press shows the panel";
    c.press();
    EXPECT_FALSE(c.button->activeSelf());
    EXPECT_EQ(c.shown(), "Hello");
    EXPECT_TRUE(c.first->triggerSet("talkA"));
    // In a full turn the first line shows from 0 to 2 s, the panel is hidden until 3 s, and the
    // second line shows until 5 s. The button then comes back.
    c.run(1.96f);
    EXPECT_EQ(c.shown(), "Hello");
    c.run(0.06f);
    EXPECT_EQ(c.shown(), "-") << "a 1 s gap between the speakers";
    c.run(1.0f);
    EXPECT_EQ(c.shown(), "Hi there");
    EXPECT_TRUE(c.second->triggerSet("talkB"));
    c.run(2.0f);
    EXPECT_TRUE(c.button->activeSelf()) << "waiting for the next press";
    c.press();
    c.run(3.0f);
    EXPECT_EQ(c.shown(), "Over there");
    c.run(2.0f);
    c.second->ResetTrigger("talkA");
    c.press();
    EXPECT_EQ(c.shown(), "Thanks");
    EXPECT_TRUE(c.first->triggerSet("talkB")) << "the last line's speaker uses the other trigger";
    EXPECT_EQ(c.done(), 0);
    c.run(1.96f);
    EXPECT_EQ(c.done(), 0);
    c.run(0.06f);
    EXPECT_EQ(c.done(), 1) << "closed 2 s after the last line (odd count: first turn)";
    EXPECT_EQ(c.shown(), "-");
    EXPECT_FALSE(c.button->activeSelf());
    EXPECT_TRUE(c.controller->dialogs.isFinished);
    c.run(5.0f);
    EXPECT_EQ(c.done(), 1) << "reported once";
}

TEST(Conversation, LongPauseShowsLinesFiveSecondsEach) {
    struct Case {
        std::vector<std::string> lines;
        bool closesInTheSecondTurn;
    };
    // Three lines end on a first speaker's line and two on a second speaker's, and the two cases
    // close in different ways.
    for (const Case& k : {Case{{"One", "Two", "Three"}, true}, Case{{"One", "Two"}, false}}) {
        Conversation c(Trigger::ON_START, Delay::LONG_PAUSE, k.lines);
        c.press();
        EXPECT_EQ(c.shown(), "One");
        c.run(4.96f);
        EXPECT_EQ(c.shown(), "One");
        // The clock now stands at 6.02 s: 5 s for the first line, a 1 s gap, and a little over.
        c.run(1.06f);
        EXPECT_EQ(c.shown(), "Two");
        // The second speaker normally uses talkB, but a conversation's last line swaps the
        // trigger. "Two" is last when there are two lines, hence talkA, and not when there are
        // three.
        EXPECT_TRUE(c.second->triggerSet(k.lines.size() == 2 ? "talkA" : "talkB"));
        c.run(5.0f);
        if (k.closesInTheSecondTurn) {
            c.press();
            EXPECT_EQ(c.shown(), "Three");
            c.run(5.96f);
            EXPECT_EQ(c.done(), 0);
            c.run(0.06f);
            EXPECT_EQ(c.done(), 1) << "closes when the second turn finds no line, 6 s after the last";
            c.run(6.0f);
            EXPECT_FALSE(c.button->activeSelf()) << "the sequence's end leaves the button hidden";
        } else {
            EXPECT_EQ(c.done(), 0) << "even count: the button comes back";
            c.press();
            EXPECT_EQ(c.done(), 1) << "and the next press closes it";
        }
    }
}

TEST(Conversation, TriggeredConversationBeginsOnThePlayersEntryAndRestartsOnReentry) {
    Conversation c(Trigger::ON_TRIGGER_ENTER, Delay::NORMAL_PAUSE, {"Stop!", "Why?"});
    EXPECT_TRUE(c.particles->activeSelf());
    EXPECT_FALSE(c.button->activeSelf());
    c.walkIn();
    EXPECT_FALSE(c.particles->activeSelf());
    c.press();
    c.run(0.5f);
    c.player->transform.setPosition({-10.0f, 0.0f, 0.0f});
    c.run(5.0f);
    c.walkIn();
    EXPECT_EQ(c.controller->dialogs.iterator, 0) << "begins again from the first line";
    c.press();
    EXPECT_EQ(c.shown(), "Stop!");
    // The two lines take 2 + 1 + 2 = 5 s. With the normal pause the conversation then closes
    // without another press, unlike an even count with the long pause.
    c.run(5.1f);
    EXPECT_EQ(c.done(), 1);
}

TEST(Conversation, ReentryWhileItsLinesShowStartsNoSecondConversation) {
    Conversation c(Trigger::ON_TRIGGER_ENTER, Delay::LONG_PAUSE, {"Stop!", "Why?", "Papers.", "Here."});
    c.walkIn();
    c.press();
    c.run(1.0f);
    c.player->transform.setPosition({-10.0f, 0.0f, 0.0f});
    c.run(1.0f);
    c.walkIn();
    EXPECT_FALSE(c.button->activeSelf()) << "no talk button over the lines showing";
    EXPECT_EQ(c.shown(), "Stop!") << "the lines go on";
    // A long turn lasts 5 + 1 + 5 = 11 s from the press. About 2 s have gone by, so ten more bring
    // the button back.
    c.run(10.0f);
    c.press();
    EXPECT_EQ(c.shown(), "Papers.");
    c.run(11.1f);
    // Both pairs of lines have been shown, so this third press finds none left and closes the
    // conversation.
    c.press();
    c.run(3.0f);
    EXPECT_EQ(c.done(), 1);
    EXPECT_TRUE(c.sequencer->actionPrefabs[1].prefab->activeSelf()) << "the next stage shows";
}

TEST(Conversation, EmptyConversationClosesAtTheFirstPress) {
    Conversation c(Trigger::ON_START, Delay::NORMAL_PAUSE, {});
    // With no line to show there is nothing to wait for, so the stage counts as done without any
    // time passing.
    c.press();
    EXPECT_EQ(c.done(), 1);
    EXPECT_FALSE(c.button->activeSelf());
}

TEST(Conversation, PanelWithoutItsLabelIsReportedAndOffersNoButton) {
    Conversation broken(Trigger::ON_TRIGGER_ENTER, Delay::NORMAL_PAUSE, {"Hi"});
    // The panel stays and only its label goes, after the fixture has started. The fixture's label
    // pointer must not be used from here on.
    broken.world.destroy(*broken.panel->child(0));
    broken.world.step(0.02f);
    broken.walkIn();
    EXPECT_FALSE(broken.button->activeSelf());
    EXPECT_TRUE(
        broken.world.log().contains("DialogController Level/Stage0/Spot: the talk panel TalkPanel has no "
                                    "text label on its child 0"));
}

}  // namespace
