#include "levelflow/off_screen_marker.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/mediation_layer.h"
#include "platform/app/application.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/screen_layout.h"
#include "platform/world/world.h"

namespace {

const fw::Camera kUnsetLens;  // what the scene is drawn through when no camera has a lens
constexpr float kClearGap = 6.0f;             // screen pixels between the dot and what it keeps off

bool covers(glm::vec2 centre, float half, const glm::vec4& rect) {
    return centre.x + half > rect.x && centre.x - half < rect.x + rect.z && centre.y + half > rect.y &&
           centre.y - half < rect.y + rect.w;
}

// Where a shown widget is drawn: its button's rectangle, else its image's; none without either.
std::optional<glm::vec4> drawnRect(const fw::GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    const auto* button = object.getComponent<fw::Button>();
    if (button && button->enabled() && fw::ScreenLayout::hasArea(button->screenRect)) return button->screenRect;
    const auto* image = object.getComponent<fw::Image>();
    if (image && image->enabled() && fw::ScreenLayout::hasArea(image->screenRect)) return image->screenRect;
    return std::nullopt;
}

}  // namespace

void OffScreenMarker::describe(fw::Registry<OffScreenMarker>& r) {
    r.purpose(
        "A marker at the screen's edge pointing to the first shown guide arrow's target while it is out "
        "of view.");
    r.field("guides", &OffScreenMarker::guides);
    r.field("view", &OffScreenMarker::view);
    r.field("dot", &OffScreenMarker::dot);
    r.field("keepClear", &OffScreenMarker::keepClear);
}

void OffScreenMarker::LateUpdate() {
    fw::Image* shown = dot.get();
    if (!shown) return;
    const fw::GameObject* place = nextPlace();
    const fw::GameObject* camera = view.get();
    glm::vec2 screen = world().application().screenSize;
    if (!fw::ScreenLayout::hasArea({0.0f, 0.0f, screen})) screen = fw::ScreenLayout::kReferenceSize;  // minimised
    const auto point = place && camera ? edgePoint(camera->transform, projection(screen.x / screen.y),
                                                   place->transform.position(), screen)
                                       : std::nullopt;
    if (shown->gameObject().activeSelf() != point.has_value())
        shown->gameObject().SetActive(point.has_value());
    if (!point) return;
    const glm::vec2 spot = clearOf(*point, takenRects());
    shown->screenRect = {spot.x - kDotSize / 2, spot.y - kDotSize / 2, kDotSize, kDotSize};
}

const std::vector<glm::vec4>& OffScreenMarker::takenRects() {
    taken_.clear();
    // The banner is drawn over everything: a dot under it would be lost.
    if (const auto& banner = world().ads().banner())
        taken_.push_back(fw::AdOverlay::bannerRect(banner->position));
    for (const fw::Ref<fw::GameObject>& widget : keepClear)
        if (const fw::GameObject* object = widget.get())
            if (const auto rect = drawnRect(*object)) taken_.push_back(*rect);
    return taken_;
}

const fw::GameObject* OffScreenMarker::nextPlace() const {
    for (const fw::Ref<Pointer>& guide : guides) {
        const Pointer* arrow = guide.get();
        if (arrow && arrow->gameObject().activeInHierarchy() && arrow->point) return arrow->point.get();
    }
    return nullptr;
}

// The view's own lens, else the one the scene is drawn through, as a picture of that shape shows it.
glm::mat4 OffScreenMarker::projection(float aspect) const {
    const fw::Camera* lens = view ? view->getComponent<fw::Camera>() : nullptr;
    if (!lens) lens = world().findObjectOfType<fw::Camera>();
    if (!lens) lens = &kUnsetLens;
    return lens->projection(aspect);
}

// The target in the camera's own axes (+x right, +y up, +z ahead) is in view when it lies ahead within
// both half-angles. Otherwise the dot goes along the direction from the picture's centre towards it
// (straight down when it is right behind) to the edge of the 1280×720 screen, kept a margin inside.
std::optional<glm::vec2> OffScreenMarker::edgePoint(const fw::Transform& camera, const glm::mat4& projection,
                                                    const glm::vec3& target, glm::vec2 screen) {
    const glm::vec2 half = fw::ScreenLayout::kReferenceSize / 2.0f;
    // Half the picture in reference pixels: wider than the screen's half on a wide window, taller on a
    // narrow one.
    const glm::vec2 pictureHalf = screen / (2.0f * fw::ScreenFit::of(screen).scale);
    // A perspective projection scales each axis by one over the tangent of its half-angle.
    const glm::vec2 tanHalf{1.0f / projection[0][0], 1.0f / projection[1][1]};
    const glm::vec3 d = target - camera.position();
    const glm::vec3 local{glm::dot(d, camera.right()), glm::dot(d, camera.up()),
                          glm::dot(d, camera.forward())};
    if (local.z > 0.0f) {
        const glm::vec2 slope = glm::vec2(local) / local.z;
        if (std::abs(slope.x) <= tanHalf.x && std::abs(slope.y) <= tanHalf.y) return std::nullopt;
    }
    glm::vec2 direction = glm::vec2(local.x / tanHalf.x, local.y / tanHalf.y) * pictureHalf;
    if (glm::length(direction) < 1e-5f) direction = {0.0f, -1.0f};
    const glm::vec2 room = half - glm::vec2(kEdgeMargin);
    const float scale = std::min(direction.x != 0.0f ? room.x / std::abs(direction.x) : 1e9f,
                                 direction.y != 0.0f ? room.y / std::abs(direction.y) : 1e9f);
    return half + direction * scale;
}

glm::vec2 OffScreenMarker::clearOf(glm::vec2 point, const std::vector<glm::vec4>& taken) {
    const float half = kDotSize / 2;
    const auto isFree = [&](glm::vec2 place) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](const glm::vec4& rect) { return covers(place, half, rect); });
    };
    if (isFree(point)) return point;
    const glm::vec2 lowest(kEdgeMargin);
    const glm::vec2 highest = fw::ScreenLayout::kReferenceSize - glm::vec2(kEdgeMargin);
    const float away = half + kClearGap;
    std::optional<glm::vec2> best;
    for (const glm::vec4& rect : taken) {
        const glm::vec2 besides[] = {{rect.x - away, point.y},
                                     {rect.x + rect.z + away, point.y},
                                     {point.x, rect.y - away},
                                     {point.x, rect.y + rect.w + away}};
        for (const glm::vec2& beside : besides) {
            const glm::vec2 place = glm::clamp(beside, lowest, highest);
            if (isFree(place) && (!best || glm::distance(place, point) < glm::distance(*best, point)))
                best = place;
        }
    }
    return best.value_or(point);
}
