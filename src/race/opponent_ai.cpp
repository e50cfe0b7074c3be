/*
 * Links a computer beast's animator with the MyWayPointManager on the same object. Start signs
 * this component up there as the swim animation and OnDestroy withdraws it, so the follower is not
 * left holding a destroyed one.
 */
#include "race/opponent_ai.h"

#include <algorithm>

#include "race/my_way_point_manager.h"

namespace {

constexpr const char* kMoveParameter = "move";

}  // namespace

void OpponentAI::describe(fw::Registry<OpponentAI>& r) {
    r.purpose("A computer beast's swim animation and its speed setter.");
    r.field("speed", &OpponentAI::speed);
    r.field("anim", &OpponentAI::anim);
    r.field("wpManager", &OpponentAI::wpManager);
    r.field("startPoint", &OpponentAI::startPoint);
    r.operation("Move", &OpponentAI::Move);
    r.operation("Stop", &OpponentAI::Stop);
    r.operation("SetSpeed", &OpponentAI::SetSpeed);
}

void OpponentAI::Start() {
    // An animator assigned beforehand is kept; the beast's own is only the fallback.
    if (!anim) anim = getComponent<fw::Animator>();
    wpManager = getComponent<MyWayPointManager>();
    if (MyWayPointManager* movement = wpManager.get()) movement->signUpSwimAnimation(*this);
}

void OpponentAI::OnDestroy() {
    if (MyWayPointManager* movement = wpManager.get()) movement->withdrawSwimAnimation(*this);
}

bool OpponentAI::Move() {
    fw::Animator* animator = anim.get();
    if (!animator) return false;
    animator->SetBool(kMoveParameter, true);
    // The parameter is read back, so the result tells whether the animator really holds it, not
    // just that it was set.
    return animator->GetBool(kMoveParameter);
}

void OpponentAI::Stop() {
    if (MyWayPointManager* movement = getComponent<MyWayPointManager>()) movement->setEnabled(false);
    if (fw::Animator* animator = anim.get()) animator->SetBool(kMoveParameter, false);
}

void OpponentAI::SetSpeed(int wanted) {
    // Only the upper end is limited: 95 becomes 80, while 40 stays 40. The follower's speed is the
    // one that moves the beast.
    const int capped = std::min(wanted, kTopSpeed);
    if (MyWayPointManager* movement = getComponent<MyWayPointManager>())
        movement->speed = static_cast<float>(capped);
    speed = static_cast<float>(capped);
}
