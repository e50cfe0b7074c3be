/*
 * Turns the sweep's results into text for four uses: an aligned table, CSV for the level summaries
 * or the single trials, an SVG chart of the slowest winning intervals, and a list of levels that
 * break the balance rules. The writers share small formatters that show a missing value as a dash,
 * which the CSV output replaces with an empty cell. The output goes to streams the caller
 * supplies, and whether these accepted it is left to the caller.
 */
#include "balance_report.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include <fmt/format.h>

namespace {

using Result = RaceTrial::Result;
using Outcome = RaceTrial::Outcome;

std::string seconds(const std::optional<double>& value) {
    return value ? fmt::format("{:.2f}", *value) : "-";
}

// A won result must carry a finish time, as it is dereferenced without a test. The empty string at
// the end is reached only by an outcome that matches no case.
std::string outcome(const Result& result) {
    switch (result.outcome) {
        case Outcome::Won:
            return fmt::format("won in {:.1f} s", *result.finishTime);
        case Outcome::Lost:
            return "lost: " + result.lossReason;
        case Outcome::Undecided:
            return "undecided";
    }
    return {};
}

const char* outcomeName(Outcome outcome) {
    return outcome == Outcome::Won ? "won" : outcome == Outcome::Lost ? "lost" : "undecided";
}

// The rate is the inverse of the interval: 0.12 s between taps gives 8.33 taps per second.
std::string tapsPerSecond(const std::optional<double>& interval) {
    return interval ? fmt::format("{:.2f}", 1.0 / *interval) : "-";
}

}  // namespace

void BalanceReport::table(std::ostream& out) const {
    // This value only fills the heading of the slow column. Without intervals the brisk one stands
    // in, since max_element would return the end of the empty list, which must not be
    // dereferenced.
    const double slowest = options_.intervals.empty()
                               ? options_.brisk
                               : *std::max_element(options_.intervals.begin(), options_.intervals.end());
    // The column widths here are repeated in the row format below; change both together or the
    // columns no longer line up.
    out << fmt::format("{:>5}  {:>14}  {:>6}  {:>8}  {:>9}  {:<18}  {:<26}  {:<26}  {:<18}\n", "level",
                       "slowest win s", "taps/s", "margin s", "finish s",
                       fmt::format("brisk {:g} s", options_.brisk), fmt::format("slow {:g} s", slowest),
                       "never swiping", "paced");
    for (const BalanceSweep::LevelSummary& level : levels_) {
        out << fmt::format("{:>5}  {:>14}  {:>6}  {:>8}  {:>9}  {:<18}  {:<26}  {:<26}  {:<18}\n",
                           level.level, seconds(level.slowestWin), tapsPerSecond(level.slowestWin),
                           seconds(level.margin), seconds(level.finishTime), outcome(level.brisk),
                           outcome(level.slow), outcome(level.neverSwiping), outcome(level.paced));
    }
}

void BalanceReport::csv(std::ostream& out) const {
    // The order of these names must match the order of the arguments below, as nothing else ties a
    // value to its column.
    out << "level,slowest_winning_interval_s,taps_per_s,margin_s,finish_s,rival_s,brisk_outcome,brisk_finish_"
           "s,"
           "slow_outcome,slow_reason,never_swiping_outcome,never_swiping_reason,paced_outcome,paced_finish_"
           "s\n";
    for (const BalanceSweep::LevelSummary& level : levels_) {
        // The formatters' dash is meant for readers of the table; a missing number becomes an
        // empty cell here.
        const auto blank = [](const std::string& text) { return text == "-" ? std::string() : text; };
        out << fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{}\n", level.level,
                           blank(seconds(level.slowestWin)), blank(tapsPerSecond(level.slowestWin)),
                           blank(seconds(level.margin)), blank(seconds(level.finishTime)),
                           blank(seconds(level.rivalTime)), outcomeName(level.brisk.outcome),
                           blank(seconds(level.brisk.finishTime)), outcomeName(level.slow.outcome),
                           level.slow.lossReason, outcomeName(level.neverSwiping.outcome),
                           level.neverSwiping.lossReason, outcomeName(level.paced.outcome),
                           blank(seconds(level.paced.finishTime)));
    }
}

void BalanceReport::trialsCsv(const std::vector<RaceTrial::Result>& trials, std::ostream& out) {
    out << "level,tap_interval_s,swipes,paced,outcome,reason,finish_s,rival_s,hits\n";
    for (const Result& trial : trials) {
        const auto blank = [](const std::optional<double>& value) {
            return value ? seconds(value) : std::string();
        };
        // The interval is printed with {:g}, so 0.125 keeps its third decimal, which the
        // two-decimal format of the times would round away.
        out << fmt::format("{},{:g},{},{},{},{},{},{},{}\n", trial.setup.level, trial.setup.tapInterval,
                           trial.setup.swipes ? "yes" : "no", trial.setup.paced ? "yes" : "no",
                           outcomeName(trial.outcome), trial.lossReason, blank(trial.finishTime),
                           blank(trial.rivalTime), trial.hits);
    }
}

void BalanceReport::svg(std::ostream& out) const {
    constexpr double kWidth = 640, kHeight = 400, kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;
    // Starting at 1.0 keeps the scale above zero even when no level was won, as y() divides by it.
    double top = 1.0;
    for (const auto& level : levels_) top = std::max(top, level.slowestWin.value_or(0.0));
    // Rounds up to the next quarter second, the step of the grid, so the highest line falls on the
    // plot's upper edge: 1.1 becomes 1.25.
    top = std::ceil(top * 4.0) / 4.0;
    // At least two places are assumed, or a single level would make x() divide by zero; that level
    // then sits at the left edge.
    const std::size_t count = std::max<std::size_t>(levels_.size(), 2);
    // Spreads the levels evenly by their position in the list, not by their number: three levels
    // land at 70, 345 and 620.
    const auto x = [&](std::size_t i) { return kLeft + (kWidth - kLeft - kRight) * i / (count - 1); };
    // SVG counts y downwards, so the value is inverted: zero lies at 350 and the top value at 40.
    const auto y = [&](double value) { return kTop + (kHeight - kTop - kBottom) * (1.0 - value / top); };

    out << fmt::format(
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" font-family="sans-serif" font-size="12">)",
               kWidth, kHeight)
        << "\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << fmt::format(
               "<text x=\"{}\" y=\"22\" font-size=\"15\">Slowest winning tap interval per level</text>\n",
               kLeft);
    // With a top of 1.25 this draws six lines, from 0 to 1.25; the small slack keeps the last one
    // in despite rounding.
    for (double tick = 0.0; tick <= top + 1e-9; tick += 0.25) {
        out << fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>\n", kLeft,
                           y(tick), kWidth - kRight, y(tick))
            << fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{:.2f} s</text>\n", kLeft - 6,
                           y(tick) + 4, tick);
    }
    std::string line;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        out << fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x(i),
                           kHeight - kBottom + 18, levels_[i].level);
        // A level without a win keeps its label on the axis but gets no dot, and the line joins
        // its neighbours straight across the gap.
        if (!levels_[i].slowestWin) continue;
        const double value = *levels_[i].slowestWin;
        line += fmt::format("{}{:.1f},{:.1f}", line.empty() ? "" : " ", x(i), y(value));
        out << fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"4\" fill=\"#1f6fb2\"/>\n", x(i), y(value))
            << fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{:g}</text>\n", x(i),
                           y(value) - 9, value);
    }
    // The points were gathered in level order while the dots were drawn, so the line comes after
    // the dots and lies over them.
    out << fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"#1f6fb2\" stroke-width=\"2\"/>\n",
                       line)
        << fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">level</text>\n",
                       (kLeft + kWidth - kRight) / 2, kHeight - 12)
        << fmt::format(
               "<text x=\"16\" y=\"{}\" transform=\"rotate(-90 16 {})\" text-anchor=\"middle\">seconds "
               "between "
               "taps</text>\n",
               (kTop + kHeight - kBottom) / 2, (kTop + kHeight - kBottom) / 2)
        << "</svg>\n";
}

// Both tests ask for one exact outcome, so an undecided race counts as a problem for the brisk and
// the slow bot alike, and one level can add two messages. An empty list means that the summarised
// levels passed.
std::vector<std::string> BalanceReport::problems() const {
    std::vector<std::string> found;
    for (const BalanceSweep::LevelSummary& level : levels_) {
        if (level.brisk.outcome != Outcome::Won)
            found.push_back(fmt::format("level {}: the brisk bot ({:g} s) does not win: {}", level.level,
                                        options_.brisk, outcome(level.brisk)));
        if (level.slow.outcome != Outcome::Lost)
            found.push_back(fmt::format("level {}: the slow bot ({:g} s) does not lose: {}", level.level,
                                        level.slow.setup.tapInterval, outcome(level.slow)));
    }
    return found;
}
