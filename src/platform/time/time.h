#pragma once

#include <functional>

namespace fw {

// The world's clocks. Game time advances by the frame time times the time scale; physics runs in fixed
// 0.02 s steps of game time. Inside a fixed step deltaTime() reads the fixed step, as gameplay code
// written for either callback expects.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    float time() const { return static_cast<float>(time_); }
    double preciseTime() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double preciseUnscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    int frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);

    using ScaleObserver = std::function<void(float scale)>;
    void setScaleObserver(ScaleObserver observer) { scaleObserver_ = std::move(observer); }

    // Engine side: the World's frame loop drives these.
    void beginFrame(float unscaledSeconds);
    // A frame in which the game stands still (a full-screen ad is up): real time passes, game time
    // does not.
    void beginHeldFrame(float unscaledSeconds);
    bool fixedStepDue() const;
    void beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    int frameCount_ = 0;
    bool inFixedStep_ = false;
    ScaleObserver scaleObserver_;
};

}  // namespace fw
