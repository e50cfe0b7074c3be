#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

// Draws the volume of the object's trigger collider in the editor while the object is selected.
class TriggerGizmos : public fw::Behaviour<TriggerGizmos, "TriggerGizmos"> {
public:
    enum class Shape : std::int32_t { BOX = 0, CAPSULE = 1, SPHERE = 2 };

    glm::vec4 color{0.0f, 0.5f, 0.0f, 0.5f};
    Shape shape = Shape::BOX;

    void OnDrawGizmosSelected() override;

    static void describe(fw::Registry<TriggerGizmos>& r);
};
