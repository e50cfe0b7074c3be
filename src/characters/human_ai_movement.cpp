/*
 * Drives a navigation agent and an animator from a few flags that the public calls set and Update
 * reads each frame. Start caches both components before anything else, because the other steps
 * work through those references. An order ends a patrol: setDestination clears isPetrolling, and
 * PetrollingSetUp sets it again. While patrolling, index holds the route point to take next, not
 * the one being walked to.
 */
#include "characters/human_ai_movement.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/app/gizmos.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/world/world.h"

namespace {

constexpr float kGroundSearch = 500.0f;
constexpr float kAboveGround = 0.1f;
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

}  // namespace

void HumanAIMovement::describe(fw::Registry<HumanAIMovement>& r) {
    r.field("patrolPoints", &HumanAIMovement::patrolPoints);
    r.field("isPetrolling", &HumanAIMovement::isPetrolling);
    r.field("motion", &HumanAIMovement::motion);
    r.field("walkSpeed", &HumanAIMovement::walkSpeed);
    r.field("runSpeed", &HumanAIMovement::runSpeed);
    r.field("running", &HumanAIMovement::running);
    r.operation("setDestination", static_cast<void (HumanAIMovement::*)(fw::Ref<fw::GameObject>)>(
                                      &HumanAIMovement::setDestination));
    r.operation("setDestination", static_cast<void (HumanAIMovement::*)(fw::Ref<fw::GameObject>, float)>(
                                      &HumanAIMovement::setDestination));
    r.operation("RemainingDistance", &HumanAIMovement::RemainingDistance);
    r.operation("Petrolling", &HumanAIMovement::Petrolling);
    r.operation("DeactivateAI", &HumanAIMovement::DeactivateAI);
    r.operation("ActivateAI", &HumanAIMovement::ActivateAI);
    r.operation("Run", &HumanAIMovement::Run);
    r.operation("PetrollingSetUp", &HumanAIMovement::PetrollingSetUp);
    r.operation("StickToGround", &HumanAIMovement::StickToGround);
}

fw::Animator* HumanAIMovement::animator() const {
    // Until Start has filled the cached reference, or if it came up empty, the component is looked
    // up on the object instead.
    return animator_ ? animator_.get() : getComponent<fw::Animator>();
}

fw::NavMeshAgent* HumanAIMovement::agent() const {
    return agent_ ? agent_.get() : getComponent<fw::NavMeshAgent>();
}

void HumanAIMovement::Start() {
    animator_ = getComponent<fw::Animator>();
    agent_ = getComponent<fw::NavMeshAgent>();
    if (isPetrolling) PetrollingSetUp();
    if (motion == Motion::RUN) Run();
}

void HumanAIMovement::Update() {
    feedSpeed();
    fw::NavMeshAgent* navigator = agent_.get();
    // agentEnabled() is true only for an existing agent, so in these conditions navigator may be
    // dereferenced after it without a check of its own.
    if (destination && agentEnabled()) navigator->SetDestination(destination->transform.position());
    if (!reached && agentEnabled() && navigator->remainingDistance() <= kReachedDistance) reached = true;
    // isWaiting is set by the setDestination that takes a stopping distance: the agent was halted
    // there and is let go here once "Idle" is playing, so the character does not set off in the
    // middle of another animation.
    if (isWaiting && inIdle()) {
        if (navigator) navigator->setStopped(false);
        isWaiting = false;
    }
    // The next point is taken before the current one is reached: at a remaining distance of 2.4
    // the walker is already sent on.
    if (isPetrolling && agentEnabled() && navigator->remainingDistance() != fw::NavMeshAgent::kInfinity &&
        navigator->remainingDistance() <= kNextPointDistance)
        NextRoutePoint();
}

void HumanAIMovement::feedSpeed() {
    const glm::vec3 velocity = agent_ ? agent_->velocity() : glm::vec3(0.0f);
    float speed = 0.0f;
    // Only one axis counts: any z velocity wins, and x is used when z is exactly 0. A velocity of
    // (3, 0, 4) feeds 4, not the length 5, and (3, 0, 0) feeds 3. The field of the axis not chosen
    // keeps its earlier value.
    if (velocity.z != 0.0f) {
        zspeed = std::abs(velocity.z);
        speed = zspeed;
    } else {
        xspeed = std::abs(velocity.x);
        speed = xspeed;
    }
    if (fw::Animator* animation = animator_.get()) animation->SetFloat("Vertical", speed);
}

void HumanAIMovement::setDestination(fw::Ref<fw::GameObject> target) {
    isPetrolling = false;
    fw::NavMeshAgent* navigator = agent_.get();
    if (!navigator || !target) return;
    navigator->setEnabled(true);
    navigator->SetDestination(target->transform.position());
    reached = false;
}

void HumanAIMovement::setDestination(fw::Ref<fw::GameObject> target, float stoppingDistance) {
    isPetrolling = false;
    fw::NavMeshAgent* navigator = agent_.get();
    if (!navigator || !target) return;
    navigator->setEnabled(true);
    navigator->stoppingDistance = stoppingDistance;
    destination = target;
    // Taken before the agent gets its order, so it tells what the character was doing when the
    // order came. If that was not "Idle", the route is set but the agent is halted until Update
    // sees that state.
    const bool wasIdle = inIdle();
    navigator->SetDestination(target->transform.position());
    reached = false;
    if (!wasIdle) {
        navigator->setStopped(true);
        isWaiting = true;
    }
}

float HumanAIMovement::RemainingDistance() const {
    return agent_ ? agent_->remainingDistance() : fw::NavMeshAgent::kInfinity;
}

void HumanAIMovement::DeactivateAI() {
    // With reached set and the target dropped, Update neither follows nor notes an arrival if the
    // agent is switched on again later.
    reached = true;
    destination.reset();
    if (fw::NavMeshAgent* navigator = agent_.get()) {
        navigator->setStopped(true);
        navigator->setEnabled(false);
    }
}

void HumanAIMovement::ActivateAI() {
    if (fw::NavMeshAgent* navigator = agent_.get()) navigator->setEnabled(true);
}

void HumanAIMovement::Run() {
    // With running false this picks runSpeed, 8 by default, and raises the animator's "Run"; with
    // running true it picks walkSpeed, 2.5 by default, and lowers it.
    const float chosen = running ? walkSpeed : runSpeed;
    if (fw::NavMeshAgent* navigator = agent_.get()) {
        navigator->acceleration = chosen;
        navigator->speed = chosen;
    }
    if (fw::Animator* animation = animator_.get()) animation->SetBool("Run", !running);
}

void HumanAIMovement::PetrollingSetUp() {
    // A route needs a point; without one the character stays as it is.
    if (patrolPoints.empty()) return;
    // Closes the route: with 3 points index goes 0, 1, 2, and a 3 becomes 0 again. An index set
    // out of range from outside, negative ones included, is reset the same way before it is used.
    if (index >= static_cast<int>(patrolPoints.size()) || index < 0) index = 0;
    destin = patrolPoints[static_cast<std::size_t>(index)];
    ++index;
    transform().lookAt(destin);
    if (fw::NavMeshAgent* navigator = agent_.get()) {
        navigator->setEnabled(true);
        navigator->SetDestination(destin);
    }
    isPetrolling = true;
}

void HumanAIMovement::NextRoutePoint() {
    if (patrolPoints.empty()) return;
    if (index >= static_cast<int>(patrolPoints.size()) || index < 0) index = 0;
    destin = patrolPoints[static_cast<std::size_t>(index)];
    ++index;
    // Update calls this only after agentEnabled(), which is why agent_ is used here without a
    // check.
    agent_->SetDestination(destin);
    transform().lookAt(destin);
}

void HumanAIMovement::StickToGround() {
    for (glm::vec3& point : patrolPoints) {
        fw::RaycastHit hit;
        // A point with no hit within 500 below it keeps its place; a hit at height 2 puts the
        // point at 2.1.
        if (world().physics().Raycast(point, {0.0f, -1.0f, 0.0f}, kGroundSearch, fw::PhysicsWorld::kAllLayers,
                                      &hit))
            point = hit.point + glm::vec3(0.0f, kAboveGround, 0.0f);
    }
}

void HumanAIMovement::OnDrawGizmos() {
    if (patrolPoints.size() <= 1) return;
    fw::Gizmos& gizmos = world().gizmos();
    for (std::size_t i = 0; i < patrolPoints.size(); ++i) {
        const glm::vec3& point = patrolPoints[i];
        gizmos.color = kGreen;
        gizmos.DrawLine(point, point + glm::vec3(0.0f, 1.0f, 0.0f));
        gizmos.color = kWhite;
        // The modulo joins the last point to the first: with 4 points, i = 3 leads to point 0.
        gizmos.DrawLine(point, patrolPoints[(i + 1) % patrolPoints.size()]);
    }
}

bool HumanAIMovement::agentEnabled() const {
    const fw::NavMeshAgent* navigator = agent_.get();
    return navigator && navigator->enabled();
}

bool HumanAIMovement::inIdle() const {
    const fw::Animator* animation = animator_.get();
    return animation && animation->currentStateName(0) == "Idle";
}
