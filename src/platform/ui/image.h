#pragma once

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/sprite.h"

namespace fw {

// A picture on screen: a sprite tinted by a colour, optionally filled only in part (gauges, bars).
class Image final : public Behaviour<Image, "Image"> {
public:
    const Sprite* sprite = nullptr;
    glm::vec4 color{1.0f};
    float fillAmount = 1.0f;
    glm::vec4 screenRect{0.0f};  // where it is drawn (see ScreenLayout); no size: its object's rectangle
    // A pop-up's backdrop: the screen beneath it is dimmed and takes no presses while it is shown.
    bool modal = false;

    // Fades the drawn alpha towards a target over a duration; with ignoreTimeScale it runs on real
    // time, so it goes on while the game is paused.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // The alpha actually drawn: the colour's alpha times the cross-fade.
    float drawnAlpha() const { return color.a * fadeAlpha_; }
    float crossFadeAlpha() const { return fadeAlpha_; }

    void OnAnimationPass() override;
    static void describe(Registry<Image>& r);

private:
    float fadeAlpha_ = 1.0f;
    float fadeFrom_ = 1.0f;
    float fadeTo_ = 1.0f;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    bool fadeUnscaled_ = true;
};

}  // namespace fw
