#pragma once

#include <string>

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

class PlayerWayPointManager;

// The speed read-out: the player beast's speed with one decimal, refreshed every 7th frame.
class PlayerSpeed : public fw::Component {
public:
    static constexpr int kRefreshFrames = 7;

    fw::Ref<fw::Text> speed;
    fw::Ref<PlayerWayPointManager> manager;
    std::string spd;  // the last text written

    void Start() override;
    void Update() override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<PlayerSpeed>(); }
    static void describe(fw::Registry<PlayerSpeed>& r);
};
