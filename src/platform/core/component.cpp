#include "platform/core/component.h"

#include "platform/reflect/type_info.h"
#include "platform/world/world.h"

namespace fw {

World& Component::world() const {
    return owner_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Switching a canvas, button or behaviour on or off is news once the scene is built.
    if (owner_ && world().trace().enabled() && !world().constructing())
        world().trace().emit(enabled ? "enabled" : "disabled",
                             {{"object", owner_->path()}, {"component", typeName()}});
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (enabled) {
        world().activated(*this);
    } else {
        world().deactivated(*this);
    }
}

void Component::StartCoroutine(Routine routine) {
    world().routines().start(handle(), std::move(routine));
}

std::string_view Component::typeName() const {
    const TypeInfo* info = typeInfo();
    return info ? std::string_view(info->name()) : std::string_view("Component");
}

}  // namespace fw
