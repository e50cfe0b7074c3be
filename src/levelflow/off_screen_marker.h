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

// The small on-screen marker of the next place to go: while the target of the first shown guide arrow
// is out of the view, `dot` sits at the screen's edge on the side where the target lies; while the
// target is in view, or no guide arrow is shown, the dot is hidden.
class OffScreenMarker : public fw::Behaviour<OffScreenMarker, "OffScreenMarker"> {
public:
    static constexpr float kDotSize = 44.0f;  // screen pixels
    static constexpr float kEdgeMargin = 40.0f;

    std::vector<fw::Ref<Pointer>> guides;  // in order of precedence
    fw::Ref<fw::GameObject> view;          // the camera object the scene is seen through
    fw::Ref<fw::Image> dot;

    void LateUpdate() override;
    static void describe(fw::Registry<OffScreenMarker>& r);

    // Where on the 1280×720 screen (origin bottom left) the dot goes for a target seen from a camera
    // pose through a projection made for that screen; none when the target is in view.
    static std::optional<glm::vec2> edgePoint(const fw::Transform& camera, const glm::mat4& projection,
                                              const glm::vec3& target);

private:
    const fw::GameObject* nextPlace() const;
    glm::mat4 projection() const;
};
