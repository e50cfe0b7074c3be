#include "fill_watcher.h"

#include <cmath>

#include "platform/ui/image.h"
#include "platform/world/world.h"
#include "run_event_tap.h"

namespace {

// A bar that moves by less than a hundredth of its length since it was last reported is not news
// (the stamina bar trembles around full by a thousandth every frame).
constexpr float kNoticeable = 0.01f;

}  // namespace

void FillWatcher::afterFrame() {
    for (const fw::Image* image : world_.findObjectsOfType<fw::Image>(true)) {
        auto [entry, isNew] = seen_.try_emplace(image, Seen{image->handle(), image->fillAmount});
        Seen& seen = entry->second;
        // The same address may hold a new image once the old one is gone.
        if (isNew || !(seen.handle == image->handle())) {
            seen = {image->handle(), image->fillAmount};
            continue;
        }
        if (std::abs(image->fillAmount - seen.amount) < kNoticeable) continue;
        seen.amount = image->fillAmount;
        events_.emit("fill", {{"object", image->gameObject().path()}, {"amount", image->fillAmount}});
    }
}
