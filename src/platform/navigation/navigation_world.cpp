#include "platform/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourCrowd.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/app/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/walkable_surface.h"
#include "platform/physics/collider.h"

namespace fw {

namespace {

constexpr unsigned char kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                    DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                                    DT_CROWD_SEPARATION;
// A braking agent only slows down: no avoidance sampling for a speed of zero.
constexpr unsigned char kBraking = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
constexpr float kTeleportDistance = 1e-3f;
constexpr float kTurningSpeed = 0.1f;  // below this an agent keeps its heading

glm::vec3 toVec(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

NavigationWorld::NavigationWorld(Log& log) : log_(log), crowd_(nullptr, dtFreeCrowd) {}

NavigationWorld::~NavigationWorld() = default;

void NavigationWorld::addSurface(WalkableSurface& surface) {
    surfaces_.push_back(&surface);
    changed_ = true;
}

void NavigationWorld::removeSurface(WalkableSurface& surface) {
    std::erase(surfaces_, &surface);
    changed_ = true;
}

void NavigationWorld::addAgent(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    place(agent);
}

void NavigationWorld::removeAgent(NavMeshAgent& agent) {
    unplace(agent);
    std::erase(agents_, &agent);
    agent.velocity_ = glm::vec3(0.0f);
    agent.remaining_ = NavMeshAgent::kInfinity;
}

WalkableGeometry NavigationWorld::collectGeometry() const {
    WalkableGeometry geometry;
    for (const WalkableSurface* surface : surfaces_) {
        for (const Collider* collider : surface->gameObject().getComponentsInChildren<Collider>()) {
            if (collider->enabled() && !collider->isTrigger && !collider->isCharacterController())
                geometry.addCollider(*collider);
        }
    }
    return geometry;
}

void NavigationWorld::rebuildIfChanged() {
    if (changed_) rebuild();
}

void NavigationWorld::rebuild() {
    changed_ = false;
    for (NavMeshAgent* agent : agents_) agent->crowdIndex_ = -1;
    crowd_.reset();
    const WalkableGeometry geometry = collectGeometry();
    if (const auto error = mesh_.build(geometry, settings_)) {
        if (!surfaces_.empty()) log_.warning("Navigation mesh not built: " + *error + ".");
        return;
    }
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_.detourMesh())) {
        log_.error("Navigation crowd could not be made.");
        crowd_.reset();
        return;
    }
    useMediumAvoidance();
    for (NavMeshAgent* agent : agents_) place(*agent);
}

// Detour's default avoidance samples seventy velocities per agent and step; a crowd of townsfolk
// steers as well with the medium setting of its samples (two rings of five, refined twice), at a
// fraction of the cost.
void NavigationWorld::useMediumAvoidance() {
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &params);
}

void NavigationWorld::place(NavMeshAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ >= 0) return;
    const auto spot = mesh_.nearest(agent.transform().position());
    if (!spot) return;
    dtCrowdAgentParams params{};
    params.radius = agent.radius;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    params.collisionQueryRange = agent.radius * 12.0f;
    params.pathOptimizationRange = agent.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = kSteering;
    agent.crowdIndex_ = crowd_->addAgent(&spot->point.x, &params);
    if (agent.crowdIndex_ < 0) {
        if (!agent.warnedOffMesh_)
            log_.warning("Navigation crowd is full: " + agent.gameObject().path() + " stays off the mesh.");
        agent.warnedOffMesh_ = true;
        return;
    }
    agent.transform().setPosition(spot->point);
    agent.placedAt_ = spot->point;
    agent.unstepped_ = 0.0f;
    agent.stepSeconds_ = 0.0f;
    if (agent.wantsTarget_) requestTarget(agent);
}

void NavigationWorld::unplace(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

bool NavigationWorld::requestTarget(NavMeshAgent& agent, bool keepKnownLength) {
    if (!keepKnownLength) agent.remaining_ = NavMeshAgent::kInfinity;
    if (!crowd_ || agent.crowdIndex_ < 0) {
        warnOffMesh(agent);
        return false;
    }
    const auto spot = mesh_.nearest(agent.destination_);
    return spot &&
           crowd_->requestMoveTarget(agent.crowdIndex_, static_cast<dtPolyRef>(spot->polygon), &spot->point.x);
}

// Once per agent, and only when the mesh is up to date: before a scene's first step every agent is
// still waiting for the mesh to be built.
void NavigationWorld::warnOffMesh(NavMeshAgent& agent) {
    if (changed_ || agent.warnedOffMesh_) return;
    agent.warnedOffMesh_ = true;
    log_.warning(agent.gameObject().path() + ": the navigation agent is not on a navigation mesh.");
}

void NavigationWorld::step(float seconds) {
    rebuildIfChanged();
    if (!crowd_ || seconds <= 0.0f) return;
    for (NavMeshAgent* agent : agents_) prepare(*agent);
    const unsigned long every = static_cast<unsigned long>(period());
    ++frames_;
    stepLengths_.clear();
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        agent->unstepped_ += seconds;
        agent->dueNow_ = (frames_ + static_cast<unsigned long>(agent->crowdIndex_)) % every == 0;
        if (agent->dueNow_ &&
            std::find(stepLengths_.begin(), stepLengths_.end(), agent->unstepped_) == stepLengths_.end())
            stepLengths_.push_back(agent->unstepped_);
    }
    for (float length : stepLengths_) stepAgentsDue(length);
    for (NavMeshAgent* agent : agents_) {
        collect(*agent, seconds);
        turn(*agent, seconds);
    }
}

// Frames between two steps of an agent: one for a small crowd, more for a big one.
int NavigationWorld::period() const {
    const auto placed = std::count_if(agents_.begin(), agents_.end(),
                                      [](const NavMeshAgent* agent) { return agent->crowdIndex_ >= 0; });
    return std::clamp(static_cast<int>((placed + kAgentsPerFrame - 1) / kAgentsPerFrame), 1, kLongestPeriod);
}

// One crowd update of the given length for the agents due this frame that have waited that long (the
// same sums of the same frame times, so compared exactly); every other agent stands still through it,
// an obstacle to them where it is.
void NavigationWorld::stepAgentsDue(float seconds) {
    standing_.clear();
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0 || (agent->dueNow_ && agent->unstepped_ == seconds)) continue;
        dtCrowdAgent* state = crowd_->getEditableAgent(agent->crowdIndex_);
        if (state->state != DT_CROWDAGENT_STATE_WALKING) continue;
        state->state = DT_CROWDAGENT_STATE_INVALID;  // the crowd leaves it as it is
        standing_.push_back(state);
    }
    crowd_->update(seconds, nullptr);
    for (dtCrowdAgent* state : standing_) state->state = DT_CROWDAGENT_STATE_WALKING;
}

void NavigationWorld::turn(NavMeshAgent& agent, float seconds) {
    if (agent.crowdIndex_ < 0 || !agent.updateRotation) return;
    const glm::vec2 flat(agent.velocity_.x, agent.velocity_.z);
    if (glm::length(flat) < kTurningSpeed) return;
    const glm::quat heading = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat current = agent.transform().rotation();
    const float angle = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(heading, current))));
    const float most = glm::radians(agent.angularSpeed) * seconds;
    agent.transform().setRotation(angle <= most ? heading : glm::slerp(current, heading, most / angle));
}

void NavigationWorld::prepare(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 &&
        glm::distance(agent.transform().position(), agent.placedAt_) > kTeleportDistance) {
        unplace(agent);  // moved by hand: stand where it was put
    }
    place(agent);
    if (agent.crowdIndex_ < 0) return;
    dtCrowdAgentParams params = crowd_->getAgent(agent.crowdIndex_)->params;
    const bool braking = agent.braking();
    params.maxSpeed = braking ? 0.0f : agent.speed;
    params.maxAcceleration = agent.acceleration;
    params.radius = agent.radius;
    params.height = agent.height;
    params.updateFlags = braking ? kBraking : kSteering;
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

// A crowd step's results: the agent is shown on its way from where it was at its step to where the
// crowd put it, over as long as that step was, so a part stepped now and then still moves every frame.
void NavigationWorld::collect(NavMeshAgent& agent, float seconds) {
    if (agent.crowdIndex_ < 0) return;
    const dtCrowdAgent* state = crowd_->getAgent(agent.crowdIndex_);
    if (agent.dueNow_) {
        agent.shownFrom_ = agent.placedAt_;
        agent.stepSeconds_ = agent.unstepped_;
        agent.shownFor_ = 0.0f;
        agent.unstepped_ = 0.0f;
        agent.velocity_ = toVec(state->vel);
        noteTarget(agent, state->targetState);
    }
    agent.shownFor_ += seconds;
    const glm::vec3 stepped = toVec(state->npos);
    const glm::vec3 position =
        agent.shownFor_ >= agent.stepSeconds_
            ? stepped
            : glm::mix(agent.shownFrom_, stepped, agent.shownFor_ / agent.stepSeconds_);
    agent.transform().setPosition(position);
    agent.placedAt_ = position;
}

// A path still being planned, or none found, has no known length yet.
void NavigationWorld::noteTarget(NavMeshAgent& agent, unsigned char targetState) {
    agent.remaining_ = targetState == DT_CROWDAGENT_TARGET_VALID ? remainingOf(agent) : NavMeshAgent::kInfinity;
}

float NavigationWorld::remainingOf(const NavMeshAgent& agent) const {
    const dtCrowdAgent* state = crowd_->getAgent(agent.crowdIndex_);
    const dtPathCorridor& corridor = state->corridor;
    return mesh_.corridorLength(toVec(state->npos), toVec(corridor.getTarget()), corridor.getPath(),
                                corridor.getPathCount());
}

}  // namespace fw
