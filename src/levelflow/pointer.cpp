#include "levelflow/pointer.h"

void Pointer::describe(fw::Registry<Pointer>& r) {
    r.field("point", &Pointer::point);
}

void Pointer::LateUpdate() {
    if (const fw::GameObject* target = point.get()) transform().lookAt(target->transform.position());
}
