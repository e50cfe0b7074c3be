#include "levelflow/pointer.h"

void Pointer::describe(fw::Registry<Pointer>& r) {
    r.purpose("The guide arrow: after everything has moved in a frame, it turns to face its target.");
    r.field("point", &Pointer::point);
}

void Pointer::LateUpdate() {
    if (const fw::GameObject* target = point.get()) transform().lookAt(target->transform.position());
}
