/*
 * Looks up the collider that matches the chosen shape and draws a cube or sphere of its size at
 * the object's position, in the chosen colour.
 */
#include "race/trigger_gizmos.h"

#include "platform/app/gizmos.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/world/world.h"

void TriggerGizmos::describe(fw::Registry<TriggerGizmos>& r) {
    r.purpose(
        "Draws the volume of the object's trigger collider in the editor while the object is selected.");
    r.field("color", &TriggerGizmos::color);
    r.field("shape", &TriggerGizmos::shape);
}

// An object without the collider of the chosen shape draws nothing.
void TriggerGizmos::OnDrawGizmosSelected() {
    fw::Gizmos& gizmos = world().gizmos();
    // Set before the switch so that it applies to whichever shape is drawn.
    gizmos.color = color;
    const glm::vec3 position = transform().position();
    // The collider is not detected: shape has to agree with the one the object carries.
    switch (shape) {
        case Shape::BOX:
            if (const auto* box = getComponent<fw::BoxCollider>())
                gizmos.DrawCube(position, box->bounds().size);
            break;
        case Shape::CAPSULE:
            // A capsule is shown as one sphere of its radius; its height plays no part.
            if (const auto* capsule = getComponent<fw::CapsuleCollider>())
                gizmos.DrawSphere(position, capsule->radius);
            break;
        case Shape::SPHERE:
            if (const auto* sphere = getComponent<fw::SphereCollider>())
                gizmos.DrawSphere(position, sphere->radius);
            break;
    }
}
