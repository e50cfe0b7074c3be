/*
 * Logs more lines than a log keeps and checks that only the newest stay, while the observer and
 * the written counter see them all.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/app/log.h"

namespace {

// A long session (a thousand races) must not keep every line it ever logged.
TEST(Log, KeepsAWindowOfTheLatestLinesAndHandsEveryLineToItsObservers) {
    fw::Log log;
    std::size_t heard = 0;
    log.addObserver([&](const fw::LogEntry&) { ++heard; });
    const std::size_t written = fw::Log::kKeptLines + 250;
    for (std::size_t i = 0; i < written; ++i) log.info("line " + std::to_string(i));

    EXPECT_EQ(heard, written);
    EXPECT_EQ(log.linesWritten(), written);
    ASSERT_EQ(log.entries().size(), fw::Log::kKeptLines);
    EXPECT_EQ(log.entries().front().message, "line 250");
    EXPECT_EQ(log.entries().back().message, "line " + std::to_string(written - 1));
    EXPECT_FALSE(log.contains("line 249"));
    EXPECT_TRUE(log.contains("line 250"));
}

}  // namespace
