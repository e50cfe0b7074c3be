#pragma once

#include <memory>
#include <vector>

#include "platform/navigation/navigation_mesh.h"

class dtCrowd;
struct dtCrowdAgent;

namespace fw {

class Log;
class NavMeshAgent;
class WalkableSurface;

// The world's navigation: the mesh built from the colliders marked walkable and the Detour crowd that
// steers every enabled agent over it. The frame runs step() after Update and the routines, so agents
// move on what this frame's scripts asked for and LateUpdate (cameras, arrows) sees where they went.
// A change in the walkable set rebuilds the mesh at the next step and puts every agent back on it,
// keeping its destination.
//
// A crowd of more than kAgentsPerFrame agents is stepped a part at a time: each frame the crowd moves
// one in `period` of its agents by the time since their last step (so each keeps its speed), the others
// standing for it as obstacles where they were; each agent's transform goes from where it was at its
// last step to where that step put it over the next frames, so all of them move smoothly every frame.
class NavigationWorld {
public:
    static constexpr int kMaxAgents = 512;
    static constexpr float kMaxAgentRadius = 2.0f;
    static constexpr int kAgentsPerFrame = 64;
    static constexpr int kLongestPeriod = 4;  // frames between two steps of an agent, at most

    explicit NavigationWorld(Log& log);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // Moves the agents by one frame of game time (nothing moves while it is zero).
    void step(float seconds);
    // Builds the mesh now if the walkable set changed (the next step would do it).
    void rebuildIfChanged();

    const NavigationMesh& mesh() const { return mesh_; }
    NavMeshBuildSettings& settings() { return settings_; }
    // The walkable geometry of the scene as it stands.
    WalkableGeometry collectGeometry() const;

    // Engine side: surfaces and agents register while enabled.
    void addSurface(WalkableSurface& surface);
    void removeSurface(WalkableSurface& surface);
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    bool requestTarget(NavMeshAgent& agent, bool keepKnownLength = false);

private:
    void rebuild();
    void useMediumAvoidance();
    void place(NavMeshAgent& agent);
    void unplace(NavMeshAgent& agent);
    void prepare(NavMeshAgent& agent);
    int period() const;
    void stepAgentsDue(float seconds);
    void collect(NavMeshAgent& agent, float seconds);
    void noteTarget(NavMeshAgent& agent, unsigned char targetState);
    void turn(NavMeshAgent& agent, float seconds);
    float remainingOf(const NavMeshAgent& agent) const;
    void warnOffMesh(NavMeshAgent& agent);

    Log& log_;
    NavMeshBuildSettings settings_;
    NavigationMesh mesh_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    std::vector<WalkableSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<float> stepLengths_;       // this frame's distinct crowd steps
    std::vector<dtCrowdAgent*> standing_;  // agents held still through one of them
    unsigned long frames_ = 0;
    bool changed_ = false;
};

}  // namespace fw
