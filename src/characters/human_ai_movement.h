#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {
class Animator;
class NavMeshAgent;
}  // namespace fw

// Walks a non-player character on its navigation agent: round a closed patrol route, or to a spot or a
// moving target that other code sends it to. Every frame it feeds the agent's speed to the animator
// ("Vertical"), follows the target, notes arrival within 0.2, lets a character that was told to wait
// go once its animator is back in "Idle", and moves a patroller on to its next route point within 2.5
// of the current one.
class HumanAIMovement : public fw::Behaviour<HumanAIMovement, "HumanAIMovement"> {
public:
    enum class Motion { WALK = 0, RUN = 1 };

    static constexpr float kReachedDistance = 0.2f;
    static constexpr float kNextPointDistance = 2.5f;

    fw::Ref<fw::GameObject> destination;  // followed every frame while set
    std::vector<glm::vec3> patrolPoints;
    bool isPetrolling = false;
    Motion motion = Motion::WALK;
    float walkSpeed = 2.5f;
    float runSpeed = 8.0f;
    glm::vec3 destin{0.0f};
    float zspeed = 0.0f;
    float xspeed = 0.0f;
    bool reached = true;
    bool running = false;
    bool isWaiting = false;
    int index = 0;

    void setDestination(fw::Ref<fw::GameObject> destin);
    void setDestination(fw::Ref<fw::GameObject> destin, float stoppingDistance);
    float RemainingDistance() const;
    void DeactivateAI();
    void ActivateAI();
    void Run();
    void PetrollingSetUp();
    bool Petrolling() const { return isPetrolling; }
    // Authoring aid: drops every route point onto the ground below it, 0.1 above the hit.
    void StickToGround();

    fw::Animator* animator() const;
    fw::NavMeshAgent* agent() const;

    void Start() override;
    void Update() override;
    void OnDrawGizmos() override;
    static void describe(fw::Registry<HumanAIMovement>& r);

private:
    void NextRoutePoint();
    bool agentEnabled() const;
    bool inIdle() const;
    void feedSpeed();

    fw::Ref<fw::Animator> animator_;
    fw::Ref<fw::NavMeshAgent> agent_;
};
