#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/notices.h"
#include "platform/time/time.h"

namespace {

std::vector<std::string> messages(const fw::Notices& notices) {
    std::vector<std::string> shown;
    for (const fw::Notices::Notice* notice : notices.shown()) shown.push_back(notice->message);
    return shown;
}

// Real time passes in frames of a quarter second (a frame is never longer than a third).
void elapse(fw::Time& time, float seconds) {
    for (; seconds > 1e-4f; seconds -= 0.25f) time.beginFrame(std::min(seconds, 0.25f));
}

// Notices count real time, so one posted under a paused game still goes; a repeated failure (a store
// locked for many frames) is one notice kept up, and only the newest few are shown.
TEST(Notices, GoAfterTheirSecondsOfRealTimeOnceEachAndTheNewestFew) {
    fw::Time time;
    time.setTimeScale(0.0f);
    fw::Notices notices(time);
    notices.post("locked");
    elapse(time, fw::Notices::kShownSeconds - 1.0f);
    notices.post("locked");
    EXPECT_EQ(messages(notices), std::vector<std::string>{"locked"});
    elapse(time, 1.5f);
    EXPECT_EQ(messages(notices), std::vector<std::string>{"locked"}) << "shown again from the repeat on";
    EXPECT_EQ(notices.opacity(*notices.shown().front()), 1.0f);

    for (const char* message : {"a", "b", "c"}) notices.post(message);
    EXPECT_EQ(messages(notices), (std::vector<std::string>{"a", "b", "c"}));
    elapse(time, fw::Notices::kShownSeconds - 0.25f);
    EXPECT_NEAR(notices.opacity(*notices.shown().front()), 0.5f, 1e-3f) << "fading out";
    elapse(time, 0.25f);
    EXPECT_TRUE(notices.shown().empty());
}

}  // namespace
