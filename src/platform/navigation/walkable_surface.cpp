/*
 * Keeps the navigation world's set of walkable surfaces in step with which surfaces are enabled.
 */
#include "platform/navigation/walkable_surface.h"

#include "platform/navigation/navigation_world.h"
#include "platform/world/world.h"

namespace fw {

void WalkableSurface::OnEnable() {
    world().navigation().addSurface(*this);
}

void WalkableSurface::OnDisable() {
    world().navigation().removeSurface(*this);
}

}  // namespace fw
