/*
 * Asks the mediation layer for a rewarded video and, when it closes, runs one of two authored
 * lists of operations. If the layer cannot serve the video, neither list runs.
 */
#include "platform/ads/rewarded_video_button.h"

#include "platform/ads/mediation_layer.h"
#include "platform/world/world.h"

namespace fw {

void RewardedVideoButton::describe(Registry<RewardedVideoButton>& r) {
    r.purpose(
        "Offers a rewarded video and hands its outcome to authored operations: onWatched when the video ran "
        "to its end, onNotWatched when it was closed early.");
    r.field("onWatched", &RewardedVideoButton::onWatched);
    r.field("onNotWatched", &RewardedVideoButton::onNotWatched);
    r.operation("Show", &RewardedVideoButton::Show);
}

void RewardedVideoButton::Show() {
    // The video can outlast the button, so the callback holds a Ref and looks the button up again
    // instead of keeping a bare pointer.
    world().ads().ShowRewardedVideo([self = Ref<RewardedVideoButton>(this)](bool completed) {
        if (RewardedVideoButton* button = self.get()) button->videoClosed(completed);
    });
}

void RewardedVideoButton::videoClosed(bool completed) {
    // A copy: an outcome may well change this button's bindings or destroy it.
    const std::vector<OperationBinding> outcome = completed ? onWatched : onNotWatched;
    // Runs the bindings in list order.
    for (const OperationBinding& binding : outcome) binding.invoke(world());
}

}  // namespace fw
