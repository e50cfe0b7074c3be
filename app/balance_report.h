#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "balance_sweep.h"

// How `finwhirl balance` shows its sweep: a table per level on the console, the same as CSV, and a
// chart (SVG) of the slowest winning tap interval per level.
class BalanceReport {
public:
    BalanceReport(const std::vector<BalanceSweep::LevelSummary>& levels, const BalanceSweep::Options& options)
        : levels_(levels), options_(options) {}

    void table(std::ostream& out) const;
    void csv(std::ostream& out) const;
    void svg(std::ostream& out) const;
    // Every race of the sweep, one CSV row each.
    static void trialsCsv(const std::vector<RaceTrial::Result>& trials, std::ostream& out);
    // What keeps the levels from being won by the brisk bot and lost by the slow one; empty when nothing.
    std::vector<std::string> problems() const;

private:
    const std::vector<BalanceSweep::LevelSummary>& levels_;
    const BalanceSweep::Options& options_;
};
