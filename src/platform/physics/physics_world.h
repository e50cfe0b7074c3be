#pragma once

namespace fw {

class World;

// The world's physics: colliders, triggers, character controllers, rigid bodies and queries.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world) : world_(world) {}
    ~PhysicsWorld();

    // One fixed step: moves bodies, then reports trigger enters and exits and controller hits.
    void step(float seconds);

private:
    World& world_;
};

}  // namespace fw
