/*
 * Fades an image's drawn alpha linearly: CrossFadeAlpha() records the two ends and the length, and
 * OnAnimationPass() moves the alpha between them by elapsed time.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/world/world.h"

namespace fw {

void Image::describe(Registry<Image>& r) {
    r.field("sprite", &Image::sprite);
    r.field("color", &Image::color);
    r.field("fillAmount", &Image::fillAmount);
    r.field("screenRect", &Image::screenRect);
    r.field("modal", &Image::modal);
}

void Image::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    fadeFrom_ = fadeAlpha_;
    fadeTo_ = alpha;
    fadeDuration_ = std::max(duration, 0.0f);
    fadeElapsed_ = 0.0f;
    fadeUnscaled_ = ignoreTimeScale;
    // Set here because OnAnimationPass() skips a zero duration, which it could not divide by.
    if (fadeDuration_ == 0.0f) fadeAlpha_ = alpha;
}

void Image::OnAnimationPass() {
    if (fadeAlpha_ == fadeTo_ || fadeDuration_ == 0.0f) return;
    const Time& time = world().time();
    fadeElapsed_ += fadeUnscaled_ ? time.unscaledDeltaTime() : time.deltaTime();
    const float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    // From 1 to 0 over 0.5 s, 0.125 s in: t is 0.25 and the alpha 0.75.
    fadeAlpha_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
}

}  // namespace fw
