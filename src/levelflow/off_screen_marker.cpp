#include "levelflow/off_screen_marker.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/ui/screen_layout.h"

namespace {

constexpr float kDefaultFieldOfView = 60.0f;  // what the scene is drawn with when its camera has no lens

}  // namespace

void OffScreenMarker::describe(fw::Registry<OffScreenMarker>& r) {
    r.field("guides", &OffScreenMarker::guides);
    r.field("view", &OffScreenMarker::view);
    r.field("dot", &OffScreenMarker::dot);
}

void OffScreenMarker::LateUpdate() {
    fw::Image* shown = dot.get();
    if (!shown) return;
    const fw::GameObject* place = nextPlace();
    const fw::GameObject* camera = view.get();
    const auto point = place && camera
                           ? edgePoint(camera->transform, fieldOfView(), place->transform.position())
                           : std::nullopt;
    if (shown->gameObject().activeSelf() != point.has_value())
        shown->gameObject().SetActive(point.has_value());
    if (point) shown->screenRect = {point->x - kDotSize / 2, point->y - kDotSize / 2, kDotSize, kDotSize};
}

const fw::GameObject* OffScreenMarker::nextPlace() const {
    for (const fw::Ref<Pointer>& guide : guides) {
        const Pointer* arrow = guide.get();
        if (arrow && arrow->gameObject().activeInHierarchy() && arrow->point) return arrow->point.get();
    }
    return nullptr;
}

float OffScreenMarker::fieldOfView() const {
    const fw::Camera* lens = view ? view->getComponent<fw::Camera>() : nullptr;
    return lens ? lens->fieldOfView : kDefaultFieldOfView;
}

// The target in the camera's own axes (+x right, +y up, +z ahead) is in view when it lies ahead within
// both half-angles. Otherwise the dot goes along the direction from the screen's centre towards it
// (straight down when it is right behind) to the edge, kept a margin inside.
std::optional<glm::vec2> OffScreenMarker::edgePoint(const fw::Transform& camera, float fieldOfView,
                                                    const glm::vec3& target) {
    const glm::vec2 half = fw::ScreenLayout::kReferenceSize / 2.0f;
    const float tanUp = std::tan(glm::radians(fieldOfView) / 2);
    const glm::vec2 tanHalf{tanUp * half.x / half.y, tanUp};
    const glm::vec3 d = target - camera.position();
    const glm::vec3 local{glm::dot(d, camera.right()), glm::dot(d, camera.up()),
                          glm::dot(d, camera.forward())};
    if (local.z > 0.0f) {
        const glm::vec2 slope = glm::vec2(local) / local.z;
        if (std::abs(slope.x) <= tanHalf.x && std::abs(slope.y) <= tanHalf.y) return std::nullopt;
    }
    glm::vec2 direction = glm::vec2(local.x / tanHalf.x, local.y / tanHalf.y);
    if (glm::length(direction) < 1e-5f) direction = {0.0f, -1.0f};
    const glm::vec2 room = half - glm::vec2(kEdgeMargin);
    const float scale = std::min(direction.x != 0.0f ? room.x / std::abs(direction.x) : 1e9f,
                                 direction.y != 0.0f ? room.y / std::abs(direction.y) : 1e9f);
    return half + direction * scale;
}
