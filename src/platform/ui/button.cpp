/*
 * Runs a button's press actions and answers whether it is hit or looks pressed. Holding is asked
 * of the pointer dispatcher, while light() sets a deadline on the unscaled clock, so the lit look
 * ends even at time scale zero.
 */
#include "platform/ui/button.h"

#include "platform/ui/pointer_dispatcher.h"
#include "platform/world/world.h"

namespace fw {

void Button::describe(Registry<Button>& r) {
    r.field("onClick", &Button::onClick);
    r.field("interactable", &Button::interactable);
    r.field("screenRect", &Button::screenRect);
    r.operation("press", &Button::press);
}

bool Button::press() {
    if (!pressable()) return false;
    const Trace& trace = world().trace();
    if (trace.enabled()) trace.emit("button", {{"object", gameObject().path()}});
    // Both lists are walked as copies, so an action that adds to or clears them cannot invalidate
    // the loop. The listeners are copied after the bindings have run, so one added by a binding is
    // called in this same press.
    for (const OperationBinding& binding : std::vector<OperationBinding>(onClick)) binding.invoke(world());
    for (const auto& listener : std::vector<std::function<void()>>(listeners_)) listener();
    return true;
}

bool Button::contains(glm::vec2 point) const {
    return screenRect.z > 0.0f && screenRect.w > 0.0f && point.x >= screenRect.x &&
           point.x < screenRect.x + screenRect.z && point.y >= screenRect.y &&
           point.y < screenRect.y + screenRect.w;
}

bool Button::heldDown() const {
    return world().pointers().heldDown(*this);
}

void Button::light() {
    litUntil_ = world().time().unscaledTime() + kLitSeconds;
}

bool Button::lookPressed() const {
    return heldDown() || world().time().unscaledTime() < litUntil_;
}

}  // namespace fw
