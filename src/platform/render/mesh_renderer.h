#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/reflect/registry.h"
#include "platform/render/material.h"

namespace fw {

// Draws a primitive mesh at its object with one material. Disabling it hides the mesh while the object
// (and its colliders, children and behaviours) goes on working.
class MeshRenderer : public Component {
public:
    std::string mesh = "cube";  // cube, sphere, capsule, cylinder, plane
    const Material* material = nullptr;

    const TypeInfo* typeInfo() const override { return &TypeInfo::of<MeshRenderer>(); }
    static void describe(Registry<MeshRenderer>& r) {
        r.field("mesh", &MeshRenderer::mesh);
        r.field("material", &MeshRenderer::material);
    }
};

}  // namespace fw
