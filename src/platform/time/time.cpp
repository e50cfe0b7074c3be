/*
 * Advances real time and scaled game time by each frame's length, while a physics clock follows
 * game time in fixed steps. fixedStepDue() only compares the clocks; beginFixedStep() moves the
 * physics clock without checking.
 */
#include "platform/time/time.h"

#include <algorithm>

namespace fw {

void Time::setTimeScale(float scale) {
    scale = std::max(scale, 0.0f);
    if (scale == timeScale_) return;
    timeScale_ = scale;
    if (scaleObserver_) scaleObserver_(scale);
}

void Time::beginFrame(float unscaledSeconds) {
    // A long stall is cut to a third of a second on both clocks: 2 s at scale 0.5 adds 0.333 s of
    // real and 0.167 s of game time.
    unscaledDeltaTime_ = std::clamp(unscaledSeconds, 0.0f, maximumDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::beginHeldFrame(float unscaledSeconds) {
    unscaledDeltaTime_ = std::clamp(unscaledSeconds, 0.0f, maximumDeltaTime);
    deltaTime_ = 0.0f;
    unscaledTime_ += unscaledDeltaTime_;
    ++frameCount_;
}

// A small tolerance keeps float frame times (1/60 s) from dropping a step to rounding.
bool Time::fixedStepDue() const {
    return fixedTime_ + fixedDeltaTime <= time_ + 1e-9;
}

void Time::beginFixedStep() {
    fixedTime_ += fixedDeltaTime;
    inFixedStep_ = true;
}

}  // namespace fw
