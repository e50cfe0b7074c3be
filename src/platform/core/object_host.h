#pragma once

#include <vector>

#include "platform/core/handle_table.h"

namespace fw {

class Component;
class GameObject;
class Routine;
class World;

// What scene objects and components need from the world that owns them: its handle table, the scene
// roots and the lifecycle bookkeeping. The world implements it privately, so none of this is part of
// the world's public face, and the objects never see the world's services.
class ObjectHost {
public:
    virtual World& world() = 0;
    virtual HandleTable& handles() = 0;

    virtual const std::vector<GameObject*>& roots() const = 0;
    virtual void becameRoot(GameObject& object) = 0;
    virtual void leftRoot(GameObject& object) = 0;
    // The object was switched on or off by its own flag.
    virtual void activeSelfChanged(GameObject& object) = 0;

    // The component joined its object, its object became active in the hierarchy (or it was enabled),
    // or it was switched off either way.
    virtual void attached(Component& component) = 0;
    virtual void activated(Component& component) = 0;
    virtual void deactivated(Component& component) = 0;
    virtual void startRoutine(Component& owner, Routine routine) = 0;
    // The component's own enabled flag changed, whether or not its object is active.
    virtual void enabledChanged(Component& component, bool enabled) = 0;
    // A per-frame hook (one of Component's hook bits) turned out not to be overridden.
    virtual void hookUnused(Component& component, unsigned hook) = 0;

protected:
    ~ObjectHost() = default;
};

}  // namespace fw
