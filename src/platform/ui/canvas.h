#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// The root of a screen-space user interface; its descendants' labels, images and buttons are drawn
// over the scene in sorting order.
class Canvas final : public Behaviour<Canvas, "Canvas"> {
public:
    int sortingOrder = 0;

    static void describe(Registry<Canvas>& r) {
        r.purpose(
            "The root of a screen-space user interface; its descendants' labels, images and buttons are "
            "drawn over the scene in sorting order.");
        r.field("sortingOrder", &Canvas::sortingOrder);
    }
};

}  // namespace fw
