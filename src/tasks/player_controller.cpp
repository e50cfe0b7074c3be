/*
 * Keeps one pending job in shared fields and runs it when PickUpItem is called. The setters only
 * overwrite those fields, so the latest job wins, and most of the timed sequences read them again
 * after their waits. An item is not moved into the hand: the world item is hidden while the
 * in-hand object of the same name is shown, and putting it down reverses the swap. NeedCarry has
 * to come before the press, because its two values choose the path through both pick-up and
 * release.
 */
#include "tasks/player_controller.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_switches.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/world/world.h"
#include "tasks/play_animation.h"
#include "tasks/switch_item_state.h"
#include "tasks/use_ik.h"

using fw::setActive;

namespace {

constexpr float kPickShare = 0.5f;       // of the state's length, until the item reaches the hand
constexpr float kCarryWait = 1.0f;       // seconds from the hand to the carry pose
constexpr float kReleaseWait = 1.0f;     // seconds from the release to the item back in the world
constexpr float kSwitchWait = 1.0f;      // seconds from the press to the item's switch
constexpr float kFallSeconds = 2.5f;     // a dropped item is simulated this long
constexpr float kAnimationPointShare = 1.5f;  // of the state's length, until an animation point is done
// The action values that releaseItem hands to PlacingDelay, where kDrop adds the simulated fall.
constexpr int kPlace = 0;
constexpr int kDrop = 1;

void setColliderEnabled(fw::GameObject& item, bool enabled) {
    if (fw::Collider* collider = item.getComponent<fw::Collider>()) collider->setEnabled(enabled);
}

}  // namespace

void PlayerController::describe(fw::Registry<PlayerController>& r) {
    r.purpose(
        "The walking character's hand jobs: task points set one pending job (pick up, place, drop, switch an "
        "item, play an animation) and the pick/drop button carries it out through PickUpItem, as short timed "
        "sequences that drive the character's animator and move the item between the world and the in-hand "
        "copies (matched to world items by object name).");
    r.field("pickDropButton", &PlayerController::pickDropButton);
    r.field("animator", &PlayerController::animator);
    r.field("m_InHandItems", &PlayerController::m_InHandItems);
    r.operation("PickUpItem", &PlayerController::PickUpItem);
    r.operation("NeedCarry", &PlayerController::NeedCarry);
    r.operation("ItemToPickUp", &PlayerController::ItemToPickUp);
    r.operation("PlaceItem", &PlayerController::PlaceItem);
    r.operation("DropItem", &PlayerController::DropItem);
    r.operation("ItemStateChange", &PlayerController::ItemStateChange);
    r.operation("playAnimation", &PlayerController::playAnimation);
    r.operation("PlayerPosition", &PlayerController::PlayerPosition);
    r.operation("NextState", &PlayerController::NextState);
}

// The item setters leave both values alone, so a style stays in force for later items until this
// is called again or a release resets carryAnims to None.
void PlayerController::NeedCarry(bool otherAnimation, PickItem::CarryAnims carryAnim) {
    otherAnim = otherAnimation;
    carryAnims = carryAnim;
}

void PlayerController::ItemToPickUp(fw::Ref<fw::GameObject> item, PickItem::PickPlaceAnims Animation,
                                    fw::Ref<fw::GameObject> sParticles) {
    m_Item = item;
    jobtype = JOBTYPE::PICKUP_ITEM;
    m_Animation = Animation;
    // An unset reference keeps the earlier particles instead of clearing them.
    if (sParticles) stateParticles = sParticles;
}

// Holds what PlaceItem and DropItem share; each caller then sets its own job type, which is the
// only difference between the two jobs.
void PlayerController::setPutDownJob(fw::Ref<fw::GameObject> item, glm::vec3 position,
                                     PickItem::PickPlaceAnims Animation, glm::quat rotation,
                                     fw::Ref<fw::GameObject> sParticles) {
    m_Item = item;
    m_Position = position;
    m_Rotation = rotation;
    m_Animation = Animation;
    if (sParticles) stateParticles = sParticles;
}

void PlayerController::PlaceItem(fw::Ref<fw::GameObject> item, glm::vec3 position,
                                 PickItem::PickPlaceAnims Animation, glm::quat rot,
                                 fw::Ref<fw::GameObject> sParticles) {
    setPutDownJob(item, position, Animation, rot, sParticles);
    jobtype = JOBTYPE::PLACE_ITEM;
}

void PlayerController::DropItem(fw::Ref<fw::GameObject> item, glm::vec3 position,
                                PickItem::PickPlaceAnims Animation, glm::quat rotation,
                                fw::Ref<fw::GameObject> sParticles) {
    setPutDownJob(item, position, Animation, rotation, sParticles);
    jobtype = JOBTYPE::DROP_ITEM;
}

void PlayerController::ItemStateChange(fw::Ref<fw::GameObject> item, PickItem::PickPlaceAnims Animation,
                                       fw::Ref<fw::GameObject> state, fw::Ref<fw::GameObject> sParticles) {
    m_Item = item;
    jobtype = JOBTYPE::SWITCH_ITEM_STATE;
    m_Animation = Animation;
    if (const fw::GameObject* point = state.get()) {
        // The switch task is searched for from the state object upwards, and it is told when the
        // job is set, not when the button is pressed.
        if (SwitchItemState* task = point->getComponentInParent<SwitchItemState>()) task->StartWait();
    }
    if (sParticles) stateParticles = sParticles;
}

void PlayerController::playAnimation(fw::Ref<PlayAnimation> playAnime) {
    jobtype = JOBTYPE::PLAY_ANIMATION;
    playAnim = playAnime;
}

// Writes the same field as PlaceItem and DropItem, so whichever call comes last before the item is
// put down decides the spot.
void PlayerController::PlayerPosition(glm::vec3 position) {
    m_Position = position;
}

void PlayerController::NextState(fw::Ref<fw::GameObject> state, fw::Ref<fw::GameObject> pState) {
    m_NextState = state;
    m_PreviousState = pState;
}

// The wait flag, button and particles are cleared whatever the job is, so a press with NONE or
// DONE pending still hides them and does nothing else.
void PlayerController::PickUpItem() {
    pressWait = false;
    setActive(pickDropButton, false);
    setActive(stateParticles, false);
    switch (jobtype) {
        case JOBTYPE::PLACE_ITEM:
            PlacingItem();
            break;
        case JOBTYPE::DROP_ITEM:
            DroppingItem();
            break;
        case JOBTYPE::SWITCH_ITEM_STATE:
            GrabReleaseAnim();
            // The item travels as an argument, so a job set during the wait cannot change which
            // object gets switched.
            StartCoroutine(ItemStateChangeWait(m_Item));
            break;
        case JOBTYPE::PICKUP_ITEM:
            pickUp();
            break;
        case JOBTYPE::PLAY_ANIMATION:
            world().audio().playCue("console");
            playAnimWithPlayer();
            break;
        case JOBTYPE::NONE:
        case JOBTYPE::DONE:
        case JOBTYPE::WORKING:
            break;
    }
}

void PlayerController::pickUp() {
    if (!m_Item) return;
    faceItem();
    if (otherAnim) GrabReleaseAnim();
    StartCoroutine(PickingDelay(currentLength()));
    // Set at the press, so it is already true while the delay runs and the item is still in the
    // world.
    b_PickedUp = true;
}

// A turn about the vertical axis only: the item is looked at from the character's own height.
void PlayerController::faceItem() {
    glm::vec3 target = m_Item->transform.position();
    const glm::vec3 self = transform().position();
    target.y = self.y;
    // An item straight above or below ends up at the character's own position once the heights
    // match, which leaves no direction to look in, so the turn is skipped.
    if (glm::distance(target, self) > 1e-4f) transform().lookAt(target);
}

// Serves both picking and releasing: the trigger is the same, and the number of m_Animation tells
// the animator which movement to use.
void PlayerController::GrabReleaseAnim() {
    fw::Animator* character = animator.get();
    if (!character) return;
    character->SetInteger("picktype", static_cast<int>(m_Animation));
    if (m_Animation == PickItem::PickPlaceAnims::PICK_HIGH) character->applyRootMotion = true;
    character->SetTrigger("pick");
}

// Without an animator the length is 0, so the waits scaled from it shrink to nothing and the
// sequences still run on.
float PlayerController::currentLength() const {
    const fw::Animator* character = animator.get();
    return character ? character->currentStateLength(0) : 0.0f;
}

// The in-hand copy must carry exactly the world item's name. A match also proves that m_Item is
// alive, which is what lets the loops over m_InHandItems dereference it without a check of their
// own.
bool PlayerController::matches(const fw::GameObject& copy) const {
    const fw::GameObject* item = m_Item.get();
    return item && copy.name == item->name;
}

// The swap falls halfway through the movement: a state of 1.2 s gives a wait of 0.6 s.
fw::Routine PlayerController::PickingDelay(float length) {
    co_await fw::wait_seconds(kPickShare * length);
    PickingUpItem();
}

void PlayerController::PickingUpItem() {
    for (const fw::Ref<fw::GameObject>& held : m_InHandItems) {
        fw::GameObject* copy = held.get();
        if (!copy || !matches(*copy)) continue;
        copy->SetActive(true);
        setColliderEnabled(*m_Item, false);
        m_Item->SetActive(false);
    }
    // DONE makes further presses do nothing until a task point sets another job.
    jobtype = JOBTYPE::DONE;
    world().audio().playCue("pick_up");
    if (carryAnims != PickItem::CarryAnims::None) StartCoroutine(CarryWait());
}

// The pose needs both the flag and the weights of layers 1 and 2; at weight 0 those layers no
// longer affect the character.
void PlayerController::setCarryPose(bool carrying) {
    fw::Animator* character = animator.get();
    if (!character) return;
    character->SetBool("carry", carrying);
    character->SetLayerWeight(1, carrying ? 1.0f : 0.0f);
    character->SetLayerWeight(2, carrying ? 1.0f : 0.0f);
}

// carryAnims is read after the wait, so a change made during that second decides the pose, and
// None leaves the character as it is.
fw::Routine PlayerController::CarryWait() {
    co_await fw::wait_seconds(kCarryWait);
    switch (carryAnims) {
        case PickItem::CarryAnims::SINGLE_HANDED:
        case PickItem::CarryAnims::BOTH_HANDED:
            // One hand is sent as 0 and both hands as 1, which keeps the animator's numbers
            // independent of the enum's own values.
            if (fw::Animator* character = animator.get())
                character->SetInteger("carryAnims",
                                      carryAnims == PickItem::CarryAnims::SINGLE_HANDED ? 0 : 1);
            setCarryPose(true);
            break;
        case PickItem::CarryAnims::BOTH_HANDS_IK:
            if (UseIK* ik = getComponentInChildren<UseIK>(true)) ik->StartHandIK();
            break;
        case PickItem::CarryAnims::None:
            break;
    }
}

void PlayerController::PlacingItem() {
    b_PickedUp = false;
    releaseItem(kPlace);
}

void PlayerController::DroppingItem() {
    b_PickedUp = false;
    setActive(stateParticles, false);
    releaseItem(kDrop);
}

// A carried item is set down from the carry pose; one held in the hands is let go with the release
// animation, then placed or dropped.
void PlayerController::releaseItem(int action) {
    world().audio().playCue("drop");
    if (carryAnims != PickItem::CarryAnims::None) {
        UnCarry();
        return;
    }
    GrabReleaseAnim();
    // The action goes along with the coroutine, so a job set during the wait cannot turn a placing
    // into a drop.
    StartCoroutine(PlacingDelay(currentLength(), action));
}

// The world item goes to the job's spot, turned as the spot is (when a spot rotation was given).
void PlayerController::putWorldItemDown() {
    m_Item->transform.setPosition(m_Position);
    // A real rotation has length 1, while the field starts as all zeros. Zero length therefore
    // means that no rotation was given, and the item keeps its own.
    if (glm::length(glm::vec4(m_Rotation.x, m_Rotation.y, m_Rotation.z, m_Rotation.w)) > 0.0f)
        m_Item->transform.setRotation(m_Rotation);
}

// Every in-hand copy is hidden, matching or not, so the hands end up empty; only a match brings
// the world item back.
fw::Routine PlayerController::PlacingDelay(float length, int action) {
    co_await fw::wait_seconds(kPickShare * length);
    for (const fw::Ref<fw::GameObject>& held : m_InHandItems) {
        fw::GameObject* copy = held.get();
        if (!copy) continue;
        copy->SetActive(false);
        if (!matches(*copy)) continue;
        // Moved before it is activated, so the item does not show up at its old place first.
        putWorldItemDown();
        setColliderEnabled(*m_Item, true);
        m_Item->SetActive(true);
    }
    // Started after the loop, when a matched item is already active with its collider on and can
    // land on something.
    if (action == kDrop) StartCoroutine(dropping());
}

// The fall keeps hold of the item it dropped: a job given meanwhile may name another item, which
// must neither lose its place in the job nor be stripped of a body it never got.
fw::Routine PlayerController::dropping() {
    const fw::Ref<fw::GameObject> dropped = m_Item;
    if (!dropped) co_return;
    dropped->addComponent<fw::Rigidbody>();
    co_await fw::wait_seconds(kFallSeconds);
    // The reference is looked up again because the item may have been destroyed during the fall.
    // Removing the body ends the simulation and leaves the item where it fell.
    if (fw::GameObject* item = dropped.get()) {
        if (fw::Rigidbody* body = item->getComponent<fw::Rigidbody>()) world().destroy(*body);
    }
    if (m_Item == dropped) m_Item.reset();
}

void PlayerController::UnCarry() {
    if (otherAnim) {
        StartCoroutine(UnCarryWait());
        return;
    }
    carryAnims = PickItem::CarryAnims::None;
    setCarryPose(false);
}

// The carry layers and the hand IK are let go before the release movement is triggered, so that
// they do not hold the arms against it. The swap back to the world item follows after the fixed
// wait.
fw::Routine PlayerController::UnCarryWait() {
    setCarryPose(false);
    if (fw::Animator* character = animator.get()) character->SetInteger("carryAnims", 0);
    if (UseIK* ik = getComponentInChildren<UseIK>(true)) ik->StopHandIK();
    GrabReleaseAnim();
    co_await fw::wait_seconds(kReleaseWait);
    carryAnims = PickItem::CarryAnims::None;
    for (const fw::Ref<fw::GameObject>& held : m_InHandItems) {
        fw::GameObject* copy = held.get();
        if (!copy || !matches(*copy)) continue;
        copy->SetActive(false);
        putWorldItemDown();
        m_Item->SetActive(true);
    }
}

fw::Routine PlayerController::ItemStateChangeWait(fw::Ref<fw::GameObject> item) {
    co_await fw::wait_seconds(kSwitchWait);
    // The toggle goes by activeInHierarchy, so an item that is off only because of an inactive
    // parent counts as off and is set active.
    if (fw::GameObject* switched = item.get()) switched->SetActive(!switched->activeInHierarchy());
    world().audio().playCue("switch");
    jobtype = JOBTYPE::DONE;
}

// The point supplies the state name and later receives Done; this controller does not report to
// the stage itself.
void PlayerController::playAnimWithPlayer() {
    fw::Animator* character = animator.get();
    const PlayAnimation* point = playAnim.get();
    if (!character || !point) return;
    character->Play(point->anim);
    StartCoroutine(AnimFinishDelay(currentLength()));
}

// The point is looked up after the wait, so one destroyed meanwhile is skipped. A 2 s state is
// reported after 3 s.
fw::Routine PlayerController::AnimFinishDelay(float length) {
    co_await fw::wait_seconds(kAnimationPointShare * length);
    if (PlayAnimation* point = playAnim.get()) point->Done();
}
