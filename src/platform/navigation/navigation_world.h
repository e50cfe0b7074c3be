#pragma once

#include <memory>
#include <vector>

#include "platform/navigation/navigation_mesh.h"

class dtCrowd;

namespace fw {

class Log;
class NavMeshAgent;
class WalkableSurface;

// The world's navigation: the mesh built from the colliders marked walkable and the Detour crowd that
// steers every enabled agent over it. The frame runs step() after Update and the routines, so agents
// move on what this frame's scripts asked for and LateUpdate (cameras, arrows) sees where they went.
// A change in the walkable set rebuilds the mesh at the next step and puts every agent back on it,
// keeping its destination.
class NavigationWorld {
public:
    static constexpr int kMaxAgents = 512;
    static constexpr float kMaxAgentRadius = 2.0f;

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
    void collect(NavMeshAgent& agent);
    float remainingOf(const NavMeshAgent& agent) const;
    void warnOffMesh(NavMeshAgent& agent);

    Log& log_;
    NavMeshBuildSettings settings_;
    NavigationMesh mesh_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    std::vector<WalkableSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
    bool changed_ = false;
};

}  // namespace fw
