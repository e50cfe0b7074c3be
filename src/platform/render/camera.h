#pragma once

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {

// The lens the 3D view is drawn through, from its object's pose (looking along +Z); the sky is
// cleared to its background colour.
class Camera : public Behaviour<Camera, "Camera"> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.42f, 0.70f, 0.90f, 1.0f};

    // The projection the view is drawn with on a screen this many times as wide as it is high.
    glm::mat4 projection(float aspect) const {
        return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
    }
    static void describe(Registry<Camera>& r) {
        r.purpose(
            "The lens the 3D view is drawn through, from its object's pose (looking along +Z); the sky is "
            "cleared to its background colour.");
        r.field("fieldOfView", &Camera::fieldOfView);
        r.field("nearClipPlane", &Camera::nearClipPlane);
        r.field("farClipPlane", &Camera::farClipPlane);
        r.field("backgroundColor", &Camera::backgroundColor);
    }
};

}  // namespace fw
