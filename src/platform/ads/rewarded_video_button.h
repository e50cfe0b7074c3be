#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/reflect/operation_binding.h"
#include "platform/reflect/registry.h"

namespace fw {

// Offers a rewarded video and hands its outcome to authored operations: onWatched when the video ran to
// its end, onNotWatched when it was closed early. Nothing is invoked when no video was served, or when
// this button is gone by the time the video closes.
class RewardedVideoButton : public Component {
public:
    std::vector<OperationBinding> onWatched;
    std::vector<OperationBinding> onNotWatched;

    void Show();

    const TypeInfo* typeInfo() const override { return &TypeInfo::of<RewardedVideoButton>(); }
    static void describe(Registry<RewardedVideoButton>& r);

private:
    void videoClosed(bool completed);
};

}  // namespace fw
