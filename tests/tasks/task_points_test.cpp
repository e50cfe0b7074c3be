/*
 * Walks a character in and out of the trigger points of a story level and checks when the stage
 * they belong to counts as done. A test adds its points and tasks inside world.construct, lets the
 * level run briefly so that its first stage begins, then moves the walker with walkTo, presses the
 * button where one is needed and lets time pass. The sequencer's prefabcounter is the usual
 * verdict: 0 while the first stage is pending, 1 once it is complete. Order matters throughout,
 * because points react to the character arriving and leaving, and several completions come only
 * after a delay.
 */
#include <gtest/gtest.h>

#include "platform/physics/character_controller.h"
#include "platform/ui/text.h"
#include "story_stage.h"
#include "tasks/pick_item.h"
#include "tasks/pick_n_place.h"
#include "tasks/play_animation.h"
#include "tasks/reach_to_destination.h"
#include "tasks/switch_item_state.h"

using namespace tasks_test;
using Job = PlayerController::JOBTYPE;

namespace {

// Well outside every trigger used here: a 2 m cube reaches 1 m from its centre, and the centres
// lie between 0 and 8 on x and z. Going here therefore always counts as leaving.
const glm::vec3 kAway{-20.0f, 0.0f, -20.0f};

class TaskPoints : public ::testing::Test {
protected:
    TaskPoints() : stage(world) {}
    void startStage() {
        stage.run(0.1f);  // the level starts its first stage
    }

    // Declared before the stage, which keeps a reference to it: members are built in this order
    // and destroyed in reverse, so the world outlives the stage.
    fw::World world;
    StoryStage stage;
};

// The point hangs under no stage and names the controller as its listener directly, so this covers
// the handover alone, without a level task or startStage.
TEST_F(TaskPoints, PickablePointGivesItsJobOnlyToItsTag) {
    fw::GameObject& crate = stage.item("Crate", {5.0f, 0.25f, 5.0f});
    PickItem* point = nullptr;
    world.construct([&] {
        point = &stage.point("PickPoint", {5.0f, 1.0f, 5.0f}, nullptr).addComponent<PickItem>();
        point->item = crate;
        point->listener = stage.controller;
        point->carryAnimations = PickItem::CarryAnims::BOTH_HANDED;
        point->playPickWithCarryAnim = false;
    });
    point->Tag = "Rival";
    stage.walkTo({5.0f, 0.0f, 5.0f});
    EXPECT_EQ(stage.controller->jobtype, Job::NONE) << "another tag does nothing";
    EXPECT_FALSE(stage.controller->pressWait);
    // Leaves before the tag changes, so that the next walkTo is a fresh arrival and not a
    // character already standing in the volume.
    stage.walkTo(kAway);

    point->Tag = "Player";
    stage.walkTo({5.0f, 0.0f, 5.0f});
    EXPECT_EQ(stage.controller->jobtype, Job::PICKUP_ITEM);
    EXPECT_EQ(stage.controller->m_Item.get(), &crate);
    EXPECT_EQ(stage.controller->carryAnims, PickItem::CarryAnims::BOTH_HANDED);
    EXPECT_FALSE(stage.controller->otherAnim);
    EXPECT_TRUE(stage.controller->pressWait);
    EXPECT_TRUE(point->showPickButton);
    stage.walkTo(kAway);
    EXPECT_FALSE(point->showPickButton);
}

// The delay runs from the entry and is not cancelled by leaving, nor does it need the button. The
// lamp is there to show the difference: a press would switch it, a mere completion leaves it
// active.
TEST_F(TaskPoints, SwitchPointCompletesFiveSecondsAfterEntryWithoutAPress) {
    fw::GameObject& lamp = world.createObject("Lamp", stage.stages[0]);
    world.construct([&] {
        auto& task = stage.stages[0]->addComponent<SwitchItemState>();
        task.player = stage.walker;
        task.pickup = stage.button;
        task.item = lamp;
        auto& point = stage.point("Switch", {4.0f, 1.0f, 0.0f}, stage.stages[0]).addComponent<PickItem>();
        point.jobtype = PickItem::JOBTYPE::SWITCH_ITEM_STATE;
    });
    startStage();
    EXPECT_TRUE(stage.arrow->gameObject().activeSelf());
    EXPECT_EQ(stage.arrow->point.get(), world.findPath("Level/Stage0/Switch"));
    stage.walkTo({4.0f, 0.0f, 0.0f});
    EXPECT_EQ(stage.controller->jobtype, Job::SWITCH_ITEM_STATE);
    // The controller has its job as soon as the character arrives, but the button is given a few
    // more frames to appear.
    stage.run(0.1f);
    EXPECT_TRUE(stage.button->gameObject().activeSelf()) << "the button shows in the point";
    stage.walkTo(kAway);
    stage.run(0.1f);
    EXPECT_FALSE(stage.button->gameObject().activeSelf()) << "and goes when the player leaves";
    // By the end of this run about 4.8 s have passed since the entry (0.1 + 0.1 + 4.6, plus the
    // frame in walkTo), so the stage must still be pending; the next 0.3 s take it past 5 s.
    stage.run(4.6f);
    EXPECT_EQ(stage.sequencer->prefabcounter, 0);
    stage.run(0.3f);
    EXPECT_EQ(stage.sequencer->prefabcounter, 1) << "done 5 s after the entry";
    EXPECT_TRUE(lamp.activeSelf()) << "never pressed: not switched";
}

// Stepping out of a switch point or a trigger-played animation point and back in while its completion
// is pending completes the stage once: the next stage is shown and the one after it is not.
TEST(TaskPointsReentered, ACompletionPendingTwiceAdvancesTheLevelOnce) {
    enum class Kind { Switch, Animation };
    for (const Kind kind : {Kind::Switch, Kind::Animation}) {
        SCOPED_TRACE(kind == Kind::Switch ? "switch point" : "animation point");
        // A new world for each kind, so the second one starts with a counter of 0 and no
        // completion left over from the first.
        fw::World world;
        StoryStage stage(world);
        fw::GameObject& lamp = stage.item("Lamp", {0.0f, 3.0f, 0.0f});
        world.construct([&] {
            fw::GameObject& spot = stage.point("Spot", {4.0f, 1.0f, 0.0f}, stage.stages[0]);
            if (kind == Kind::Switch) {
                auto& task = stage.stages[0]->addComponent<SwitchItemState>();
                task.player = stage.walker;
                task.pickup = stage.button;
                task.item = lamp;
                spot.addComponent<PickItem>().jobtype = PickItem::JOBTYPE::SWITCH_ITEM_STATE;
            } else {
                auto& point = spot.addComponent<PlayAnimation>();
                point.anim = "PushButton";
                point.animator = stage.animator;
                point.playOptions = PlayAnimation::PlayOptions::PLAY_ON_TRIGGER;
            }
        });
        stage.run(0.1f);
        stage.walkTo({4.0f, 0.0f, 0.0f});
        stage.run(0.5f);
        stage.walkTo(kAway);
        stage.run(0.5f);
        // The second entry comes about 1 s after the first, before either kind completes: the
        // switch needs 5 s, the animation 1.5 * 2 s = 3 s. Two completions are then pending, due
        // at about 5 s and 6 s, or 3 s and 4 s.
        stage.walkTo({4.0f, 0.0f, 0.0f});
        // Long enough for both pending completions to fall due and for the next stage to be shown.
        // Were each to advance the level, the counter would read 2.
        stage.run(10.0f);
        EXPECT_EQ(stage.sequencer->prefabcounter, 1);
        EXPECT_TRUE(stage.stages[1]->activeSelf());
        EXPECT_FALSE(stage.stages[2]->activeSelf());
    }
}

// The delay is counted from the start of the clip: on entry for one option, on the press for the
// other. Each option gets a world and stage of its own, not the fixture's, so both start from the
// first stage.
TEST_F(TaskPoints, AnimationPointsCompleteOneAndAHalfStateLengthsLater) {
    for (const auto option :
         {PlayAnimation::PlayOptions::PLAY_ON_TRIGGER, PlayAnimation::PlayOptions::USE_BUTTON_TO_PLAY}) {
        fw::World w;
        StoryStage s(w);
        PlayAnimation* point = nullptr;
        w.construct([&] {
            point = &s.point("Console", {3.0f, 1.0f, 3.0f}, s.stages[0]).addComponent<PlayAnimation>();
            point->anim = "PushButton";
            point->animator = s.animator;
            point->pickDropButton = s.button->gameObject();
            point->playOptions = option;
        });
        s.run(0.1f);
        s.walkTo({3.0f, 0.0f, 3.0f});
        if (option == PlayAnimation::PlayOptions::USE_BUTTON_TO_PLAY) {
            EXPECT_EQ(s.animator->currentStateName(), "Idle") << "waits for the button";
            EXPECT_EQ(s.controller->jobtype, Job::PLAY_ANIMATION);
            ASSERT_TRUE(s.button->gameObject().activeSelf());
            // The press comes from outside the point on purpose: unlike a switch point's button,
            // this one outlives the visit and still plays the clip.
            s.walkTo(kAway);
            EXPECT_TRUE(s.button->gameObject().activeSelf()) << "stays after leaving";
            s.button->press();
            EXPECT_FALSE(s.button->gameObject().activeSelf());
        }
        EXPECT_EQ(s.animator->currentStateName(), "PushButton");
        // 1.5 * 2 s is 3 s, so this stops at 2.95 s with the stage pending, and the 0.1 s below
        // ends at 3.05 s with it done. The margin on both sides is wider than one 0.02 s frame.
        s.run(1.5f * kPushButtonLength - 0.05f);
        EXPECT_EQ(s.sequencer->prefabcounter, 0);
        s.run(0.1f);
        EXPECT_EQ(s.sequencer->prefabcounter, 1) << static_cast<int>(option);
    }
}

TEST_F(TaskPoints, DestinationPointsTheArrowAndReportsItsStageDoneOnce) {
    world.construct([&] {
        auto& goal =
            stage.point("Goal", {6.0f, 1.0f, 0.0f}, stage.stages[0]).addComponent<ReachToDestination>();
        goal.player = stage.walker;
        goal.prefabInstructions = "Walk to the gate";
    });
    startStage();
    EXPECT_EQ(stage.arrow->point.get(), world.findPath("Level/Stage0/Goal"));
    EXPECT_FALSE(stage.arrow->gameObject().activeSelf()) << "pointed, not shown";
    stage.walkTo({6.0f, 0.0f, 0.0f});
    EXPECT_EQ(stage.sequencer->prefabcounter, 1);
    // The goal is entered a second time before the next stage is checked, so a repeated report
    // would show as a counter of 2.
    stage.walkTo(kAway);
    stage.walkTo({6.0f, 0.0f, 0.0f});
    EXPECT_EQ(stage.sequencer->prefabcounter, 1) << "stepping back in skips no stage";
    // The counter moves on arrival, but the next stage's object is only required to be active
    // after this wait.
    stage.run(2.1f);
    EXPECT_TRUE(stage.stages[1]->activeSelf());
}

// The whole stage: pick point, press, place point, press, done; the arrow leads from one to the
// other and the pop-up shows once, for 4 s.
class PickAndPlace : public TaskPoints {
protected:
    // Builds the stage with the pick point off and the place point as asked, then starts the
    // level. That flag selects the path: off gives the full pick-then-place sequence, on makes the
    // task begin at the place point.
    void build(bool placePointActive) {
        crate = &stage.item("Crate", {0.0f, 0.25f, 5.0f});
        world.construct([&] {
            fw::GameObject& holder = *stage.stages[0];
            task = &holder.addComponent<PickNPlace>();
            pick = &stage.point("PickPoint", {0.0f, 1.0f, 5.0f}, &holder);
            pick->SetActive(false);
            place = &stage.point("PlacePoint", {8.0f, 1.0f, 5.0f}, &holder);
            place->SetActive(placePointActive);
            // Where the crate must end up: the place point's (8, 1, 5) plus this offset is (8.5,
            // 0.25, 5), the same resting height the crate starts at.
            world.createObject("Spot", place).transform.localPosition = {0.5f, -0.75f, 0.0f};
            auto& picking = pick->addComponent<PickItem>();
            picking.carryAnimations = PickItem::CarryAnims::SINGLE_HANDED;
            // Gets no carry animation here; the test expects to find the pick point's
            // SINGLE_HANDED on it once the stage has started.
            place->addComponent<PickItem>().jobtype = PickItem::JOBTYPE::PLACE_ITEM;
            talk = &world.createObject("Talk", &holder);
            talk->SetActive(false);
            task->Player = stage.walker;
            task->pickup = stage.button;
            task->PickPoint = *pick;
            task->PlacePoint = *place;
            task->item = *crate;
            task->talkPanel = *talk;
            // A child of the panel, so the line is visible only while the panel is active.
            task->talktext = &world.createObject("Line", talk).addComponent<fw::Text>();
        });
        startStage();
    }

    fw::GameObject* crate = nullptr;
    fw::GameObject* pick = nullptr;
    fw::GameObject* place = nullptr;
    fw::GameObject* talk = nullptr;
    PickNPlace* task = nullptr;
};

TEST_F(PickAndPlace, CompletesAtThePlacePoint) {
    build(false);
    EXPECT_TRUE(pick->activeSelf());
    EXPECT_FALSE(place->activeSelf());
    EXPECT_TRUE(stage.arrow->gameObject().activeSelf());
    EXPECT_EQ(stage.arrow->point.get(), pick);
    EXPECT_EQ(task->talktext->text(), "Go back to last car and throw bomb away from broken door.");
    EXPECT_EQ(place->getComponent<PickItem>()->carryAnimations, PickItem::CarryAnims::SINGLE_HANDED);

    stage.walkTo({0.0f, 0.0f, 5.0f});
    EXPECT_TRUE(task->playerButtonPressWait);
    stage.run(0.1f);
    ASSERT_TRUE(stage.button->gameObject().activeSelf());
    stage.button->press();
    stage.run(0.1f);
    EXPECT_FALSE(pick->activeSelf()) << "advanced to the place sub-task";
    EXPECT_TRUE(place->activeSelf());
    EXPECT_EQ(stage.arrow->point.get(), place);
    EXPECT_TRUE(talk->activeSelf()) << "the pop-up once the item is held";
    // With the 0.1 s after the press this makes 3.9 s, so the pop-up must still be up; 0.3 s more
    // makes 4.2 s and it must be gone.
    stage.run(3.8f);
    EXPECT_TRUE(talk->activeSelf());
    stage.run(0.3f);
    EXPECT_FALSE(talk->activeSelf()) << "for 4 s";

    stage.walkTo({8.0f, 0.0f, 5.0f});
    stage.run(0.1f);
    ASSERT_TRUE(stage.button->gameObject().activeSelf());
    EXPECT_EQ(stage.sequencer->prefabcounter, 0);
    stage.button->press();
    stage.run(0.1f);
    EXPECT_EQ(stage.sequencer->prefabcounter, 1) << "done at the place point";
    EXPECT_FALSE(place->activeSelf());
    EXPECT_FALSE(stage.arrow->gameObject().activeSelf());
    // The stage is done before the crate has to be in place, so its position is checked only after
    // this extra time.
    stage.run(1.5f);
    EXPECT_LT(glm::distance(crate->transform.position(), glm::vec3(8.5f, 0.25f, 5.0f)), 1e-4f);
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_FALSE(talk->activeSelf()) << "shown only once";
}

// No pick is made at all: one press at the place point completes the stage, and the arrow keeps
// the pick point as its target although that point is off.
TEST_F(PickAndPlace, AlreadyActivePlacePointSkipsThePickSubTask) {
    build(true);
    EXPECT_FALSE(pick->activeSelf());
    EXPECT_EQ(stage.arrow->point.get(), pick) << "pointed at the pick point just before it went";
    stage.walkTo({8.0f, 0.0f, 5.0f});
    stage.run(0.1f);
    stage.button->press();
    stage.run(0.1f);
    EXPECT_EQ(stage.sequencer->prefabcounter, 1);
}

}  // namespace
