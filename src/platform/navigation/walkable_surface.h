#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {

// Marks the solid colliders of its object and of the objects below it as ground for the navigation
// mesh. The mesh is rebuilt before the next navigation step whenever a marked object comes or goes,
// so a scene's mesh is built when the scene loads.
class WalkableSurface : public Behaviour<WalkableSurface, "WalkableSurface"> {
public:
    void OnEnable() override;
    void OnDisable() override;
    static void describe(Registry<WalkableSurface>& r) {
        r.purpose(
            "Marks the solid colliders of its object and of the objects below it as ground for the "
            "navigation mesh.");
    }
};

}  // namespace fw
