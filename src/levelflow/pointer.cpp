/*
 * Turns the object towards its target's position, taken at the object's own height.
 */
#include "levelflow/pointer.h"

#include <glm/glm.hpp>

void Pointer::describe(fw::Registry<Pointer>& r) {
    r.field("point", &Pointer::point);
}

void Pointer::LateUpdate() {
    const fw::GameObject* target = point.get();
    if (!target) return;
    const glm::vec3 own = transform().position();
    glm::vec3 level = target->transform.position();
    level.y = own.y;
    // A target straight above or below leaves no direction to face.
    if (glm::length(level - own) > 1e-4f) transform().lookAt(level);
}
