/*
 * Keeps a queue of timed messages whose end times are compared with the unscaled clock. Expired
 * ones stay in it until the next post() sweeps them out, so shown() filters again.
 */
#include "platform/app/notices.h"

#include <algorithm>

#include "platform/time/time.h"

namespace fw {

namespace {
constexpr double kFadeSeconds = 0.5;
}

void Notices::post(std::string_view message) {
    const double now = time_.preciseUnscaledTime();
    std::erase_if(notices_,
                  [&](const Notice& notice) { return notice.until <= now || notice.message == message; });
    notices_.push_back({std::string(message), now + kShownSeconds});
    // One removal is enough, since each post adds one entry; the front is the oldest.
    if (notices_.size() > kMostShown) notices_.pop_front();
}

std::vector<const Notices::Notice*> Notices::shown() const {
    std::vector<const Notice*> found;
    const double now = time_.preciseUnscaledTime();
    for (const Notice& notice : notices_)
        if (notice.until > now) found.push_back(&notice);
    // The pointers lead into notices_, so the next post() can leave them dangling.
    return found;
}

float Notices::opacity(const Notice& notice) const {
    const double left = notice.until - time_.preciseUnscaledTime();
    return static_cast<float>(std::clamp(left / kFadeSeconds, 0.0, 1.0));
}

}  // namespace fw
