#pragma once

#include <unordered_map>

#include "platform/core/object.h"

namespace fw {
class Image;
class World;
}  // namespace fw

class RunEventTap;

// Reports image fill amounts (stamina bars, gauges) as they change by a hundredth or more. Images write
// their fill amount as a plain field, so the watcher compares every image after each frame with what it
// last reported; an image's first value is its authored one and is not news.
class FillWatcher {
public:
    FillWatcher(fw::World& world, RunEventTap& events) : world_(world), events_(events) {}

    void afterFrame();

private:
    struct Seen {
        fw::Handle handle;
        float amount = 0.0f;
    };

    fw::World& world_;
    RunEventTap& events_;
    std::unordered_map<const fw::Image*, Seen> seen_;
};
