/*
 * Turns changes to a component into calls on its object's host, and leaves out those that change
 * nothing.
 */
#include "platform/core/component.h"

#include "platform/reflect/type_info.h"

namespace fw {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_) return;
    owner_->host_.enabledChanged(*this, enabled);
    // The host has heard of the flag by now, but hears of activation only when the object is
    // active and awoken_ is set.
    if (!owner_->activeInHierarchy() || !awoken_) return;
    if (enabled) {
        owner_->host_.activated(*this);
    } else {
        owner_->host_.deactivated(*this);
    }
}

void Component::hookUnused(unsigned hook) {
    if (!(hooks_ & hook)) return;
    hooks_ &= ~hook;
    if (owner_) owner_->host_.hookUnused(*this, hook);
}

void Component::StartCoroutine(Routine routine) {
    owner_->host_.startRoutine(*this, std::move(routine));
}

std::string_view Component::typeName() const {
    const TypeInfo* info = typeInfo();
    return info ? std::string_view(info->name()) : std::string_view("Component");
}

}  // namespace fw
