#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

// Authored references may be left empty in a scene; switching an empty one does nothing, so a
// half-built screen still runs.
namespace frontend {

inline void setActive(const fw::Ref<fw::GameObject>& object, bool active) {
    if (fw::GameObject* found = object.get()) found->SetActive(active);
}

// Shows or hides the scene object that carries the component (a button, a label, a canvas).
template <class C>
void setObjectActive(const fw::Ref<C>& component, bool active) {
    if (C* found = component.get()) found->gameObject().SetActive(active);
}

template <class C>
void setComponentEnabled(const fw::Ref<C>& component, bool enabled) {
    if (C* found = component.get()) found->setEnabled(enabled);
}

}  // namespace frontend
