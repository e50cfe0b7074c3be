#include "platform/physics/physics_world.h"

namespace fw {

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float) {}

}  // namespace fw
