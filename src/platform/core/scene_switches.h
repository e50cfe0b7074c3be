#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

// Authored references may be left empty in a scene; switching an empty one does nothing, so a
// half-built scene still runs. These are the one way game code shows, hides and enables things
// through references.
namespace fw {

inline void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* found = object.get()) found->SetActive(active);
}

// Shows or hides the scene object that carries the component (a button, a label, a canvas).
template <class C>
void setObjectActive(const Ref<C>& component, bool active) {
    if (C* found = component.get()) found->gameObject().SetActive(active);
}

template <class C>
void setComponentEnabled(const Ref<C>& component, bool enabled) {
    if (C* found = component.get()) found->setEnabled(enabled);
}

inline bool activeInHierarchy(const Ref<GameObject>& object) {
    const GameObject* found = object.get();
    return found && found->activeInHierarchy();
}

}  // namespace fw
