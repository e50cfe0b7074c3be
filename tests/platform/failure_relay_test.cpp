#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/settings/failure_relay.h"

using namespace fw;

// A browser's storage answers a copy of the store some time after it was asked for: by then the store
// may have been closed, or may tell a different observer.
TEST(FailureRelay, ALateAnswerReachesTheStoresObserverOfThenAndNoOneOnceTheStoreIsGone) {
    std::vector<std::string> heard;
    auto relay = std::make_unique<FailureRelay>();
    relay->setObserver(
        [&](std::string_view message) { heard.emplace_back("first: " + std::string(message)); });
    void* succeeded = relay->ticket();
    void* failedLater = relay->ticket();
    void* outlived = relay->ticket();
    FailureRelay::answer(succeeded, nullptr);
    relay->setObserver(
        [&](std::string_view message) { heard.emplace_back("second: " + std::string(message)); });
    FailureRelay::answer(failedLater, "not kept");
    relay.reset();
    FailureRelay::answer(outlived, "not kept either");  // the store was closed: nobody to tell
    EXPECT_EQ(heard, std::vector<std::string>{"second: not kept"});
}

TEST(FailureRelay, AFailureNowGoesToTheObserverIfThereIsOne) {
    FailureRelay relay;
    relay.report("unheard");
    std::vector<std::string> heard;
    relay.setObserver([&](std::string_view message) { heard.emplace_back(message); });
    relay.report("locked");
    FailureRelay::answer(relay.ticket(), "late");
    EXPECT_EQ(heard, (std::vector<std::string>{"locked", "late"}));
}
