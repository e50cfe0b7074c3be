#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

#include "platform/ui/screen_layout.h"

namespace fw {

// The reference screen fitted into a window of any size: scaled evenly (the aspect kept) and centred.
// Window pixels have their origin top left, reference pixels bottom left.
struct ScreenFit {
    glm::vec2 window{ScreenLayout::kReferenceSize};
    float scale = 1.0f;
    glm::vec2 offset{0.0f};  // window pixels from the left and the bottom to the reference screen

    static ScreenFit of(glm::vec2 windowSize) {
        ScreenFit fit;
        fit.window = windowSize;
        fit.scale = std::min(windowSize.x / ScreenLayout::kReferenceSize.x,
                             windowSize.y / ScreenLayout::kReferenceSize.y);
        fit.offset = (windowSize - ScreenLayout::kReferenceSize * fit.scale) * 0.5f;
        return fit;
    }
    // A window pixel (origin top left) as a point of the reference screen (origin bottom left).
    glm::vec2 toReference(glm::vec2 windowPixel) const {
        const glm::vec2 fromBottomLeft{windowPixel.x, window.y - windowPixel.y};
        return (fromBottomLeft - offset) / scale;
    }
};

}  // namespace fw
