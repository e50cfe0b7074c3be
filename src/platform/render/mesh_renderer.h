#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/render/material.h"
#include "platform/render/model.h"

namespace fw {

// Draws a model at its object, painted with one material (see surfaceColor in model.h). Without a
// model it draws the built-in primitive `mesh`. Disabling it hides the mesh while the object (and its
// colliders, children and behaviours) goes on working.
class MeshRenderer : public Behaviour<MeshRenderer, "MeshRenderer"> {
public:
    const Model* model = nullptr;  // named in content by its asset name ("beasts/shark")
    std::string mesh = "cube";     // cube, sphere, capsule, cylinder, plane: drawn when there is no model
    const Material* material = nullptr;
    glm::vec3 glow{0.0f};  // light of its own, added to the lit surface (a flash); set by gameplay code
    // A swimming model's sway, set by gameplay code: x how far its tail swings to the side (model
    // metres), y the phase of the wave that runs from its head (+Z) to its tail.
    glm::vec2 swim{0.0f};

    static void describe(Registry<MeshRenderer>& r) {
        r.purpose("Draws a model at its object, painted with one material.");
        r.field("model", &MeshRenderer::model);
        r.field("mesh", &MeshRenderer::mesh);
        r.field("material", &MeshRenderer::material);
    }
};

}  // namespace fw
