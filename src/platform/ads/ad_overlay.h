#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ads/mediation_layer.h"

namespace fw {

// Where the house ads sit on the 1280×720 reference screen and what a pointer does to them. A
// full-screen ad (interstitial or rewarded video) covers everything and takes every pointer: its
// close button closes it (a rewarded video closed early counts as not completed). The banner is a
// strip at its position that takes no pointer, so the game under it stays playable.
class AdOverlay {
public:
    // Wide enough for its label on one line.
    static constexpr glm::vec4 kCloseButton{1090.0f, 610.0f, 170.0f, 90.0f};
    static constexpr int kCloseLabelSize = 30;
    static constexpr glm::vec2 kBannerSize{728.0f, 56.0f};

    static glm::vec4 bannerRect(BannerPosition position);
    // The close button's label for a full-screen ad of a kind: a rewarded video is skipped.
    static const char* closeLabel(AdRequestKind kind);
    // A pointer came up at a point: true when a full-screen ad took it.
    static bool pointerUp(MediationLayer& ads, glm::vec2 point);
};

}  // namespace fw
