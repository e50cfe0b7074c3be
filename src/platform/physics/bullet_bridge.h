#pragma once

// Conversions between the engine's glm types and Bullet's, and the link from a Bullet object back to
// its collider. Only physics sources include this.

#include <cmath>

#include <btBulletCollisionCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fw {

class Collider;

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Bullet hands a query's callback only the hits nearer than the callback's closest fraction. One step
// past the nearest hit kept lets an equally near one through, so that the callback decides the tie (by
// collider id) and not the order in which Bullet's tree meets the two.
inline btScalar passingTies(btScalar nearest) {
    return std::nextafter(nearest, btScalar(2));
}

// Collision objects of colliders carry the collider as user pointer; bodies and probes carry none.
inline Collider* colliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

}  // namespace fw
