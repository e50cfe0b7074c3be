#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"
#include "tasks/pick_item.h"

class PlayAnimation;

namespace fw {
class Animator;
}

// The walking character's hand jobs: task points set one pending job (pick up, place, drop, switch
// an item, play an animation) and the pick/drop button carries it out through PickUpItem, as short
// timed sequences that drive the character's animator and move the item between the world and the
// in-hand copies (matched to world items by object name).
class PlayerController : public fw::Behaviour<PlayerController, "PlayerController"> {
public:
    enum class JOBTYPE : int {
        NONE = 0,
        DONE = 1,
        WORKING = 2,
        PICKUP_ITEM = 3,
        PLACE_ITEM = 4,
        DROP_ITEM = 5,
        PLAY_ANIMATION = 6,
        SWITCH_ITEM_STATE = 7
    };

    // Authored.
    fw::Ref<fw::GameObject> pickDropButton;
    fw::Ref<fw::Animator> animator;
    std::vector<fw::Ref<fw::GameObject>> m_InHandItems;

    // The pending job.
    JOBTYPE jobtype = JOBTYPE::NONE;
    fw::Ref<fw::GameObject> m_Item;
    PickItem::PickPlaceAnims m_Animation = PickItem::PickPlaceAnims::PICK_LOW;
    PickItem::CarryAnims carryAnims = PickItem::CarryAnims::None;
    bool otherAnim = true;
    glm::vec3 m_Position{0.0f};
    glm::quat m_Rotation{0.0f, 0.0f, 0.0f, 0.0f};  // unset until a place or drop job gives one
    fw::Ref<fw::GameObject> stateParticles;
    fw::Ref<PlayAnimation> playAnim;
    bool b_PickedUp = false;
    bool pressWait = false;
    fw::Ref<fw::GameObject> m_NextState;
    fw::Ref<fw::GameObject> m_PreviousState;

    // Job setters, called by task points.
    void NeedCarry(bool otherAnimation, PickItem::CarryAnims carryAnim);
    void ItemToPickUp(fw::Ref<fw::GameObject> item, PickItem::PickPlaceAnims Animation,
                      fw::Ref<fw::GameObject> sParticles);
    void PlaceItem(fw::Ref<fw::GameObject> item, glm::vec3 position, PickItem::PickPlaceAnims Animation,
                   glm::quat rot, fw::Ref<fw::GameObject> sParticles);
    void DropItem(fw::Ref<fw::GameObject> item, glm::vec3 position, PickItem::PickPlaceAnims Animation,
                  glm::quat rotation, fw::Ref<fw::GameObject> sParticles);
    void ItemStateChange(fw::Ref<fw::GameObject> item, PickItem::PickPlaceAnims Animation,
                         fw::Ref<fw::GameObject> state, fw::Ref<fw::GameObject> sParticles);
    void playAnimation(fw::Ref<PlayAnimation> playAnime);
    void PlayerPosition(glm::vec3 position);
    void NextState(fw::Ref<fw::GameObject> state, fw::Ref<fw::GameObject> pState);

    // The pick/drop button: carries out the pending job.
    void PickUpItem();
    static void describe(fw::Registry<PlayerController>& r);

private:
    void setPutDownJob(fw::Ref<fw::GameObject> item, glm::vec3 position, PickItem::PickPlaceAnims Animation,
                       glm::quat rotation, fw::Ref<fw::GameObject> sParticles);
    void pickUp();
    void faceItem();
    void GrabReleaseAnim();
    float currentLength() const;
    void PlacingItem();
    void DroppingItem();
    void releaseItem(int action);
    void UnCarry();
    void setCarryPose(bool carrying);
    void putWorldItemDown();
    bool matches(const fw::GameObject& copy) const;
    void playAnimWithPlayer();

    fw::Routine PickingDelay(float length);
    void PickingUpItem();
    fw::Routine CarryWait();
    fw::Routine PlacingDelay(float length, int action);
    fw::Routine dropping();
    fw::Routine UnCarryWait();
    fw::Routine ItemStateChangeWait(fw::Ref<fw::GameObject> item);
    fw::Routine AnimFinishDelay(float length);
};
