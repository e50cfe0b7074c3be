#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/reflect/registry.h"
#include "platform/core/component.h"

// Draws the volume of the object's trigger collider in the editor while the object is selected.
class TriggerGizmos : public fw::Component {
public:
    enum class Shape : std::int32_t { BOX = 0, CAPSULE = 1, SPHERE = 2 };

    glm::vec4 color{0.0f, 0.5f, 0.0f, 0.5f};
    Shape shape = Shape::BOX;

    void OnDrawGizmosSelected() override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<TriggerGizmos>(); }
    static void describe(fw::Registry<TriggerGizmos>& r);
};
