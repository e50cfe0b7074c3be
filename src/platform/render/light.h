#pragma once

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

namespace fw {

// The sun: a directional light shining along its object's +Z, with the scene's ambient light.
class Light : public Behaviour<Light, "Light"> {
public:
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 ambientColor{0.38f, 0.42f, 0.5f, 1.0f};
    static void describe(Registry<Light>& r) {
        r.purpose(
            "The sun: a directional light shining along its object's +Z, with the scene's ambient light.");
        r.field("color", &Light::color);
        r.field("intensity", &Light::intensity);
        r.field("ambientColor", &Light::ambientColor);
    }
};

}  // namespace fw
