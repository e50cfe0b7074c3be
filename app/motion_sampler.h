#pragma once

namespace fw {
class World;
}

class RunEventTap;

// Samples where the swimmers and characters are every interval of run time: one "motion" event
// per moving body (an active object with a character controller) with its position and speed, and the
// player beast's stamina.
class MotionSampler {
public:
    MotionSampler(fw::World& world, RunEventTap& events, double interval)
        : world_(world), events_(events), interval_(interval), nextAt_(interval) {}

    // runTime: seconds of run (real, unscaled) once the frame is over.
    void afterFrame(double runTime);

private:
    void sample();

    fw::World& world_;
    RunEventTap& events_;
    double interval_;
    double nextAt_;
};
