#pragma once

#include "platform/core/component.h"
#include "platform/reflect/registry.h"

namespace fw {

// The root of a screen-space user interface; its descendants' labels, images and buttons are drawn
// over the scene in sorting order.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    const TypeInfo* typeInfo() const override { return &TypeInfo::of<Canvas>(); }
    static void describe(Registry<Canvas>& r) { r.field("sortingOrder", &Canvas::sortingOrder); }
};

}  // namespace fw
