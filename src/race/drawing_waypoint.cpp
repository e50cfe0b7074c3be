/*
 * Gathers the object's children, in child order, as the course, then works on that list: Start may
 * switch off the markers' meshes, and the gizmo pass draws spheres and legs. Both gather first,
 * because hiding and drawing only read what collectWayPoints stored.
 */
#include "race/drawing_waypoint.h"

#include "platform/app/gizmos.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world/world.h"

namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

void DrawingWaypoint::describe(fw::Registry<DrawingWaypoint>& r) {
    r.purpose(
        "Draws a course in the editor: a red wire sphere at every waypoint and a line to the next one, red "
        "where something solid stands in the way and green where the way is free.");
    r.field("drawWaypoints", &DrawingWaypoint::drawWaypoints);
    r.field("disableMeshOnRunTime", &DrawingWaypoint::disableMeshOnRunTime);
    r.field("wayPoints", &DrawingWaypoint::wayPoints);
    r.field("myTransform", &DrawingWaypoint::myTransform);
}

void DrawingWaypoint::Start() {
    collectWayPoints();
    if (disableMeshOnRunTime) hideMarkers();
}

// Only the markers' looks go: the swimmers follow the waypoints' positions all the same.
void DrawingWaypoint::hideMarkers() const {
    for (const fw::Ref<fw::GameObject>& point : wayPoints) {
        // A waypoint without a renderer is passed over, so bare objects can serve as waypoints
        // too.
        if (fw::MeshRenderer* mesh = point->getComponent<fw::MeshRenderer>()) mesh->setEnabled(false);
    }
}

void DrawingWaypoint::collectWayPoints() {
    myTransform = &gameObject();
    wayPoints.assign(gameObject().children().begin(), gameObject().children().end());
}

void DrawingWaypoint::OnDrawGizmos() {
    if (!drawWaypoints) return;
    // Gathered anew at each drawing, so waypoints added, removed or reordered since the last one
    // show up.
    collectWayPoints();
    for (std::size_t i = 0; i < wayPoints.size(); ++i) {
        // Set again for each sphere, since drawLeg may have left the shared colour green.
        world().gizmos().color = kRed;
        world().gizmos().DrawWireSphere(wayPoints[i]->transform.position(), kMarkerRadius);
        if (i + 1 < wayPoints.size()) drawLeg(i);
    }
}

void DrawingWaypoint::drawLeg(std::size_t from) const {
    // Needs a waypoint after this one, which the caller checks: three waypoints give three spheres
    // and two legs.
    const glm::vec3 start = wayPoints[from]->transform.position();
    const glm::vec3 end = wayPoints[from + 1]->transform.position();
    fw::Gizmos& gizmos = world().gizmos();
    gizmos.color = world().physics().Linecast(start, end) ? kRed : kGreen;
    gizmos.DrawLine(start, end);
}
