#pragma once

#include <glm/vec3.hpp>

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

// Orbits its object around the player: `angle` degrees about `axis` every frame (per frame, not per
// second, so the orbit speed follows the frame rate).
class RotateAroundObject : public fw::Component {
public:
    fw::Ref<fw::GameObject> player;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;

    void Update() override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<RotateAroundObject>(); }
    static void describe(fw::Registry<RotateAroundObject>& r);
};
