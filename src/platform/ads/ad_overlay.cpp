/*
 * Works out the banner's place and the close button's label, and decides whether a full-screen ad
 * takes a pointer release.
 */
#include "platform/ads/ad_overlay.h"

#include "platform/ui/screen_layout.h"

namespace fw {

glm::vec4 AdOverlay::bannerRect(BannerPosition position) {
    const float x = (ScreenLayout::kReferenceSize.x - kBannerSize.x) * 0.5f;
    // Y grows upwards: on the 1280×720 reference screen a top banner starts at y 664, and either
    // one starts at x 276.
    const float y = position == BannerPosition::Top ? ScreenLayout::kReferenceSize.y - kBannerSize.y : 0.0f;
    return {x, y, kBannerSize.x, kBannerSize.y};
}

const char* AdOverlay::closeLabel(AdRequestKind kind) {
    return kind == AdRequestKind::Rewarded ? "Skip" : "Close X";
}

bool AdOverlay::pointerUp(MediationLayer& ads, glm::vec2 point) {
    if (!ads.shownAd()) return false;
    const glm::vec4 close = kCloseButton;
    if (point.x >= close.x && point.x < close.x + close.z && point.y >= close.y &&
        point.y < close.y + close.w)
        ads.closeShownAd();
    // Taken even when the release missed the button, so it does not reach the game beneath.
    return true;
}

}  // namespace fw
