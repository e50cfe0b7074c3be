#pragma once

#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "levelflow/pointer.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_layout.h"

// The small on-screen marker of the next place to go: while the target of the first shown guide arrow
// is out of the view, `dot` sits at the screen's edge on the side where the target lies; while the
// target is in view, or no guide arrow is shown, the dot is hidden. The dot keeps off the shown objects of
// `keepClear` (the HUD's buttons and panels) and off the banner ad, moving the shortest way round them.
class OffScreenMarker : public fw::Behaviour<OffScreenMarker, "OffScreenMarker"> {
public:
    static constexpr float kDotSize = 44.0f;  // screen pixels
    static constexpr float kEdgeMargin = 40.0f;

    std::vector<fw::Ref<Pointer>> guides;  // in order of precedence
    fw::Ref<fw::GameObject> view;          // the camera object the scene is seen through
    fw::Ref<fw::Image> dot;
    std::vector<fw::Ref<fw::GameObject>> keepClear;  // shown ones are never covered by the dot

    void LateUpdate() override;
    static void describe(fw::Registry<OffScreenMarker>& r);

    // Where on the 1280×720 screen (origin bottom left) the dot goes for a target seen from a camera
    // pose through a projection made for the picture the scene is drawn into (`screen` pixels, which
    // the 1280×720 screen is fitted into); none when the target is in that picture.
    static std::optional<glm::vec2> edgePoint(const fw::Transform& camera, const glm::mat4& projection,
                                              const glm::vec3& target,
                                              glm::vec2 screen = fw::ScreenLayout::kReferenceSize);
    // The free place for the dot nearest the edge point: the point itself when the dot there covers
    // none of the rectangles (x, y, width, height), else one beside a rectangle's side, on the screen.
    static glm::vec2 clearOf(glm::vec2 point, const std::vector<glm::vec4>& taken);

private:
    const fw::GameObject* nextPlace() const;
    glm::mat4 projection(float aspect) const;
    const std::vector<glm::vec4>& takenRects();

    std::vector<glm::vec4> taken_;  // this frame's rectangles to keep clear, kept to spare an allocation a frame
};
