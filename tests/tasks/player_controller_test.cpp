/*
 * Drives a PlayerController through its jobs on a small stage and checks when each one takes
 * effect. A job is first described by a call such as ItemToPickUp, PlaceItem or ItemStateChange;
 * PickUpItem is then the press that starts it, and the rest happens as the stage runs. Many checks
 * come in pairs, just before and just after the expected moment, which pins the delay. While an
 * item with in-hand copies is held, its world object is inactive and the copies show in its place.
 */
#include <gtest/gtest.h>

#include "platform/physics/rigidbody.h"
#include "story_stage.h"
#include "tasks/pick_item.h"

using namespace tasks_test;
using Anims = PickItem::PickPlaceAnims;
using Carry = PickItem::CarryAnims;
using Job = PlayerController::JOBTYPE;

namespace {

// Gives each test a new world with a stage and one crate at z = 2.
class Jobs : public ::testing::Test {
protected:
    Jobs() : stage(world), crate(stage.item("Crate", {0.0f, 0.25f, 2.0f})) {}

    // Sets the carry style, then the item, then presses. The pick-up is under way but not finished
    // on return, so the caller must run the stage. With otherAnim false no grab animation plays.
    void pickUpCrate(Carry carry = Carry::None, bool otherAnim = true, Anims anims = Anims::PICK_LOW) {
        stage.controller->NeedCarry(otherAnim, carry);
        stage.controller->ItemToPickUp(crate, anims, particles());
        stage.controller->PickUpItem();
    }
    fw::GameObject* particles() {
        // Made at first use and then reused, so a test can hand the object over and later check
        // the same one.
        if (!particles_) particles_ = &world.createObject("Sparkles");
        return particles_;
    }
    bool copiesShown() const {
        return stage.crateCopies[0]->activeSelf() && stage.crateCopies[1]->activeSelf();
    }
    bool crateCollider() const { return crate.getComponent<fw::BoxCollider>()->enabled(); }
    const glm::vec3 spot{3.0f, 0.25f, 1.0f};
    const glm::quat spotTurn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));

    // The order of these members matters: the stage is built on the world, and the crate is made
    // by the stage.
    fw::World world;
    StoryStage stage;
    fw::GameObject& crate;
    fw::GameObject* particles_ = nullptr;
};

TEST_F(Jobs, PickUpReachesTheHandHalfAStateLengthAfterThePress) {
    stage.controller->pressWait = true;
    stage.button->gameObject().SetActive(true);
    pickUpCrate();
    EXPECT_FALSE(stage.controller->pressWait);
    EXPECT_FALSE(stage.button->gameObject().activeSelf());
    EXPECT_FALSE(particles()->activeSelf());
    EXPECT_TRUE(stage.controller->b_PickedUp);
    EXPECT_EQ(stage.animator->GetInteger("picktype"), 0);
    EXPECT_TRUE(stage.animator->triggerSet("pick"));
    EXPECT_NEAR(stage.walker->transform.forward().z, 1.0f, 1e-4f) << "turned to face the crate";

    // The two runs end 0.04 s before and 0.02 s after half the Idle length, so the swap must
    // happen between them.
    stage.run(0.5f * kIdleLength - 0.04f);
    EXPECT_FALSE(stage.crateCopies[0]->activeSelf());
    EXPECT_TRUE(crate.activeSelf());
    stage.run(0.06f);
    EXPECT_TRUE(copiesShown()) << "every copy named like the item";
    EXPECT_FALSE(stage.barrelCopy->activeSelf());
    EXPECT_FALSE(crate.activeSelf());
    EXPECT_FALSE(crateCollider());
    EXPECT_EQ(stage.controller->jobtype, Job::DONE);
    EXPECT_FALSE(stage.animator->applyRootMotion);
}

TEST_F(Jobs, PickHighTurnsRootMotionOnAndLeavesItOn) {
    pickUpCrate(Carry::None, true, Anims::PICK_HIGH);
    EXPECT_EQ(stage.animator->GetInteger("picktype"), 3);
    stage.run(3.0f);
    EXPECT_TRUE(stage.animator->applyRootMotion);
}

TEST_F(Jobs, CarryPoseComesASecondAfterTheHand) {
    struct Case {
        Carry carry;
        bool carryBool;
        int carryAnims;
        bool handIK;
    };
    for (const Case c : {Case{Carry::SINGLE_HANDED, true, 0, false}, Case{Carry::BOTH_HANDED, true, 1, false},
                         Case{Carry::BOTH_HANDS_IK, false, 0, true}}) {
        // A new world per case keeps the weights and flags of one carry style out of the next.
        fw::World w;
        StoryStage s(w);
        fw::GameObject& box = s.item("Crate", {0.0f, 0.25f, 2.0f});
        s.animator->SetInteger("carryAnims", 0);
        s.controller->NeedCarry(true, c.carry);
        s.controller->ItemToPickUp(box, Anims::PICK_LOW, nullptr);
        s.controller->PickUpItem();
        // The checks at 0.9 s and 1.1 s after the item reaches the hand bracket the one-second
        // delay of the pose.
        s.run(0.5f * kIdleLength + 0.9f);
        EXPECT_FALSE(s.animator->GetBool("carry"));
        EXPECT_FALSE(s.ik->isHandIK);
        s.run(0.2f);
        // The first two styles work through the animator: the carry flag, 0 or 1 in carryAnims,
        // and full weight on layers 1 and 2. BOTH_HANDS_IK leaves all of these as they were and
        // sets isHandIK instead.
        EXPECT_EQ(s.animator->GetBool("carry"), c.carryBool) << static_cast<int>(c.carry);
        EXPECT_EQ(s.animator->GetInteger("carryAnims"), c.carryAnims);
        EXPECT_EQ(s.animator->GetLayerWeight(1), c.carryBool ? 1.0f : 0.0f);
        EXPECT_EQ(s.animator->GetLayerWeight(2), c.carryBool ? 1.0f : 0.0f);
        EXPECT_EQ(s.ik->isHandIK, c.handIK);
    }
}

TEST_F(Jobs, PlacingWithoutCarryStyleHidesEveryCopyAndRestoresTheCollider) {
    pickUpCrate();
    stage.run(1.0f);
    stage.barrelCopy->SetActive(true);  // some other copy showing
    stage.controller->PlaceItem(crate, spot, Anims::PICK_FRONT, spotTurn, nullptr);
    stage.controller->PickUpItem();
    EXPECT_FALSE(stage.controller->b_PickedUp);
    EXPECT_EQ(stage.animator->GetInteger("picktype"), 2);
    // The wait is half the length of the state playing at the press, so that length is read before
    // the stage runs again.
    stage.run(0.5f * stage.animator->currentStateLength() + 0.04f);
    EXPECT_FALSE(stage.crateCopies[0]->activeSelf());
    EXPECT_FALSE(stage.crateCopies[1]->activeSelf());
    EXPECT_FALSE(stage.barrelCopy->activeSelf()) << "non-matching copies go too";
    EXPECT_TRUE(crate.activeSelf());
    EXPECT_TRUE(crateCollider());
    EXPECT_LT(glm::distance(crate.transform.position(), spot), 1e-5f);
    EXPECT_NEAR(glm::dot(crate.transform.rotation(), spotTurn), 1.0f, 1e-5f);
    EXPECT_EQ(stage.controller->jobtype, Job::PLACE_ITEM) << "a put-down job keeps its kind";
    EXPECT_EQ(crate.getComponent<fw::Rigidbody>(), nullptr);
}

TEST_F(Jobs, TimedReleaseOfACarriedItemLeavesTheColliderOffAndNeverFalls) {
    for (const Job job : {Job::PLACE_ITEM, Job::DROP_ITEM}) {
        pickUpCrate(Carry::SINGLE_HANDED);
        stage.run(2.0f);
        ASSERT_TRUE(stage.animator->GetBool("carry"));
        // One unit above the spot there is nothing to rest on, so an unchanged position later
        // proves that no physics acts.
        const glm::vec3 high = spot + glm::vec3(0.0f, 1.0f, 0.0f);
        if (job == Job::PLACE_ITEM) {
            stage.controller->PlaceItem(crate, high, Anims::PICK_LOW, spotTurn, nullptr);
        } else {
            stage.controller->DropItem(crate, high, Anims::PICK_LOW, spotTurn, nullptr);
        }
        stage.controller->PickUpItem();
        EXPECT_FALSE(stage.animator->GetBool("carry")) << "the pose ends at the press";
        EXPECT_EQ(stage.animator->GetLayerWeight(1), 0.0f);
        // A carried item is let go 1 s after the press, not after half a state: 0.96 s is still
        // too early and 1.02 s is past it.
        stage.run(0.96f);
        EXPECT_TRUE(stage.crateCopies[0]->activeSelf());
        stage.run(0.06f);
        EXPECT_FALSE(copiesShown());
        EXPECT_TRUE(crate.activeSelf());
        // Unlike a release without a carry style, this one does not switch the collider on again.
        EXPECT_FALSE(crateCollider());
        EXPECT_EQ(stage.controller->carryAnims, Carry::None);
        stage.run(1.0f);
        EXPECT_LT(glm::distance(crate.transform.position(), high), 1e-5f) << "no physics, even for a drop";
        EXPECT_EQ(crate.getComponent<fw::Rigidbody>(), nullptr);
    }
}

TEST_F(Jobs, WithoutTheGrabAnimationAPutDownOnlyEndsTheCarryPose) {
    // The pick-up reaches the hand even without the grab animation. The put-down then clears the
    // pose and the carry style but releases nothing, so the crate's world object stays inactive.
    pickUpCrate(Carry::BOTH_HANDED, false);
    EXPECT_FALSE(stage.animator->triggerSet("pick")) << "no grab animation";
    stage.run(2.0f);
    stage.controller->PlaceItem(crate, spot, Anims::PICK_LOW, spotTurn, nullptr);
    stage.controller->PickUpItem();
    stage.run(2.0f);
    EXPECT_FALSE(stage.animator->GetBool("carry"));
    EXPECT_EQ(stage.controller->carryAnims, Carry::None);
    EXPECT_TRUE(copiesShown()) << "the item stays in the hand";
    EXPECT_FALSE(crate.activeSelf());
}

TEST_F(Jobs, DroppedItemFallsLandsOnTheFloorAndStaysWithoutItsBody) {
    pickUpCrate();
    stage.run(1.0f);
    const glm::vec3 ledge{2.0f, 2.0f, 2.0f};
    stage.controller->DropItem(crate, ledge, Anims::PICK_LOW, spotTurn, particles());
    particles()->SetActive(true);
    stage.controller->PickUpItem();
    EXPECT_FALSE(particles()->activeSelf());
    // The body is added at the release, half a state after the press, and must be gone again about
    // 2.6 s later.
    stage.run(0.5f * kIdleLength + 0.04f);
    ASSERT_NE(crate.getComponent<fw::Rigidbody>(), nullptr) << "falls under physics";
    EXPECT_TRUE(crateCollider());
    stage.run(2.3f);
    // The crate is 0.5 high and the floor's top is at 0, so its centre rests at 0.25.
    EXPECT_NEAR(crate.transform.position().y, 0.25f, 0.03f) << "landed on the floor";
    stage.run(0.3f);
    EXPECT_EQ(crate.getComponent<fw::Rigidbody>(), nullptr);
    EXPECT_EQ(stage.controller->m_Item.get(), nullptr);
    const glm::vec3 rest = crate.transform.position();
    stage.run(1.0f);
    EXPECT_EQ(crate.transform.position(), rest) << "stays where it came to rest";
    EXPECT_NEAR(rest.x, ledge.x, 0.05f);
}

// A job given while a dropped item is still falling keeps its item, and the fall still ends with the
// dropped item's own body removed.
TEST_F(Jobs, JobGivenDuringAFallKeepsItsItem) {
    fw::GameObject& barrel = stage.item("Barrel", {-2.0f, 0.25f, 0.0f});
    stage.controller->DropItem(crate, {2.0f, 1.0f, 2.0f}, Anims::PICK_LOW, spotTurn, nullptr);
    stage.controller->PickUpItem();
    // Half a second after the release the drop is not finished yet, so the barrel's job overlaps
    // with it.
    stage.run(0.5f * kIdleLength + 0.5f);
    stage.controller->ItemToPickUp(barrel, Anims::PICK_LOW, nullptr);
    stage.run(2.5f);
    EXPECT_EQ(crate.getComponent<fw::Rigidbody>(), nullptr);
    // The end of a fall clears m_Item when no other job has come, but it must not clear a newer
    // item.
    EXPECT_EQ(stage.controller->m_Item.get(), &barrel);
    stage.controller->PickUpItem();
    stage.run(1.0f);
    EXPECT_TRUE(stage.barrelCopy->activeSelf());
    EXPECT_FALSE(barrel.activeSelf());
}

TEST_F(Jobs, TwoSwitchJobsRestoreTheFirstState) {
    fw::GameObject& lamp = world.createObject("Lamp");
    for (int press = 0; press < 2; ++press) {
        stage.controller->ItemStateChange(lamp, Anims::PICK_FRONT, nullptr, nullptr);
        stage.controller->PickUpItem();
        EXPECT_TRUE(stage.animator->triggerSet("pick"));
        stage.run(0.96f);
        // On the first press the lamp is on before the switch and off after it; on the second it
        // is the other way round. The job keeps its kind until the switch happens and then becomes
        // DONE.
        EXPECT_EQ(lamp.activeSelf(), press == 0) << "switched 1 s after the press";
        EXPECT_EQ(stage.controller->jobtype, Job::SWITCH_ITEM_STATE);
        stage.run(0.06f);
        EXPECT_EQ(lamp.activeSelf(), press == 1);
        EXPECT_EQ(stage.controller->jobtype, Job::DONE);
    }
    EXPECT_TRUE(lamp.activeSelf());
}

TEST_F(Jobs, PressesWithNothingToDoOnlyHideTheButton) {
    for (const Job job : {Job::PICKUP_ITEM, Job::PLAY_ANIMATION}) {
        if (job == Job::PICKUP_ITEM) stage.controller->ItemToPickUp(nullptr, Anims::PICK_LOW, particles());
        if (job == Job::PLAY_ANIMATION) stage.controller->playAnimation(nullptr);
        // All three are switched on by hand so that the press has something to undo. The second
        // round hands over no particles, yet the ones given in the first must still be hidden, so
        // the order of the two jobs matters.
        stage.button->gameObject().SetActive(true);
        particles()->SetActive(true);
        stage.controller->pressWait = true;
        stage.controller->PickUpItem();
        stage.run(2.0f);
        EXPECT_FALSE(stage.button->gameObject().activeSelf());
        EXPECT_FALSE(particles()->activeSelf());
        EXPECT_FALSE(stage.controller->pressWait);
        EXPECT_FALSE(stage.controller->b_PickedUp);
        EXPECT_EQ(stage.controller->jobtype, job);
        EXPECT_EQ(stage.animator->currentStateName(), "Idle");
    }
}

TEST_F(Jobs, ItemWithoutAnInHandCopyStaysInTheWorld) {
    // The stage's in-hand list holds two crates and a barrel, so no name matches, and the job
    // still ends as DONE.
    fw::GameObject& anvil = stage.item("Anvil", {0.0f, 0.25f, 3.0f});
    stage.controller->NeedCarry(true, Carry::SINGLE_HANDED);
    stage.controller->ItemToPickUp(anvil, Anims::PICK_LOW, nullptr);
    stage.controller->PickUpItem();
    stage.run(2.0f);
    EXPECT_TRUE(anvil.activeSelf());
    EXPECT_TRUE(anvil.getComponent<fw::BoxCollider>()->enabled());
    EXPECT_EQ(stage.controller->jobtype, Job::DONE);
    EXPECT_TRUE(stage.animator->GetBool("carry")) << "the carry pose starts all the same";
}

}  // namespace
