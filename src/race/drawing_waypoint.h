#pragma once

#include <vector>

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

// Draws a course in the editor: a red wire sphere at every waypoint and a line to the next one, red
// where something solid stands in the way and green where the way is free. When asked, it hides the
// waypoint markers' meshes while the game runs.
class DrawingWaypoint : public fw::Component {
public:
    static constexpr float kMarkerRadius = 0.3f;

    // True if waypoints in this group and lines between them should be drawn in editor.
    bool drawWaypoints = true;
    bool disableMeshOnRunTime = false;  // hide the waypoint markers while the game runs
    std::vector<fw::Ref<fw::GameObject>> wayPoints;
    fw::Ref<fw::GameObject> myTransform;

    void Start() override;
    void OnDrawGizmos() override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<DrawingWaypoint>(); }
    static void describe(fw::Registry<DrawingWaypoint>& r);

private:
    void collectWayPoints();
    void hideMarkers() const;
    void drawLeg(std::size_t from) const;
};
