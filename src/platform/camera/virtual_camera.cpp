/*
 * Poses one shot on request and notes the frame it was enabled in, which settles ties between
 * equal priorities.
 */
#include "platform/camera/virtual_camera.h"

#include "platform/world/world.h"

namespace fw {

void VirtualCamera::describe(Registry<VirtualCamera>& r) {
    r.purpose(
        "One shot of a camera rig: a pose that follows a target at an offset and turns to look at another.");
    r.field("priority", &VirtualCamera::priority);
    r.field("follow", &VirtualCamera::follow);
    r.field("lookAt", &VirtualCamera::lookAt);
    r.field("followOffset", &VirtualCamera::followOffset);
}

void VirtualCamera::OnEnable() {
    enabledFrame_ = world().time().frameCount();
}

void VirtualCamera::aim() {
    if (const GameObject* target = follow.get())
        transform().setPosition(target->transform.position() + followOffset);
    // Turning follows moving, since the direction to look in depends on where the shot ends up.
    if (const GameObject* target = lookAt.get()) {
        const glm::vec3 at = target->transform.position();
        // From practically the same point there is no direction to look in, so the rotation stays.
        if (glm::distance(at, transform().position()) > 1e-4f) transform().lookAt(at);
    }
}

}  // namespace fw
