/*
 * Ties an agent's lifetime and orders to the world's navigation. Enabling registers it with the
 * NavigationWorld and disabling takes it out; SetDestination() stores a target and asks for a
 * path. The navigation step later reads the stored state and braking(), and writes back the
 * remaining length that hasPath() and braking() test.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <fmt/format.h>

#include "platform/navigation/navigation_world.h"
#include "platform/world/world.h"

namespace fw {

void NavMeshAgent::describe(Registry<NavMeshAgent>& r) {
    r.purpose("A character steered over the navigation mesh by the world's crowd.");
    r.field("speed", &NavMeshAgent::speed);
    r.field("acceleration", &NavMeshAgent::acceleration);
    r.field("angularSpeed", &NavMeshAgent::angularSpeed);
    r.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    r.field("radius", &NavMeshAgent::radius);
    r.field("height", &NavMeshAgent::height);
    r.field("updateRotation", &NavMeshAgent::updateRotation);
    r.positive("speed");
    r.rule("radius",
           fmt::format("a radius above 0 and at most {}, the largest the navigation crowd takes",
                       NavigationWorld::kMaxAgentRadius),
           [](const NavMeshAgent& self, const SceneQuery&) -> std::optional<std::string> {
               // NaN fails the first comparison, so it is reported like any other bad radius.
               if (self.radius > 0.0f && self.radius <= NavigationWorld::kMaxAgentRadius) return std::nullopt;
               return fmt::format("the number {}", self.radius);
           });
    r.perScene(NavigationWorld::kMaxAgents, "the most the navigation crowd steers");
    r.operation("SetDestination", &NavMeshAgent::SetDestination);
    r.operation("setStopped", &NavMeshAgent::setStopped);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    // A target nudged along (one that is followed every frame) keeps the known path's length until the
    // new path is planned; a new target is unknown until then.
    const bool nudged = hasPath() && glm::distance(target, destination_) <= kRetargetDistance;
    destination_ = target;
    // Stays set even when the request below fails, so that the target is asked for again once the
    // agent is placed on a mesh.
    wantsTarget_ = true;
    return world().navigation().requestTarget(*this, nudged);
}

void NavMeshAgent::OnEnable() {
    world().navigation().addAgent(*this);
}

void NavMeshAgent::OnDisable() {
    world().navigation().removeAgent(*this);
}

bool NavMeshAgent::braking() const {
    // An unknown length does not count as arrival, so an agent still waiting for its path is not
    // braked.
    return stopped_ || (remaining_ != kInfinity && remaining_ <= stoppingDistance);
}

}  // namespace fw
