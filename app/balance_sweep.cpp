/*
 * Plans the bot's races for each level, plays them on several threads and boils the results down
 * to one summary per level. run() builds one flat list of setups, play() returns a result for each
 * in the same order, and summarize() finds results by their setup values, not by position. Each
 * lookup in summarize() therefore relies on run() having queued a matching race, so the two must
 * change together.
 */
#include "balance_sweep.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <tuple>

#include "game_session.h"
#include "level_start.h"
#include "platform/settings/settings_store.h"

namespace {

// Rhythms count as equal within 1e-9, so rounding in a decimal value (0.1 + 0.2 against 0.3)
// cannot hide a match, while the closest default rhythms, 0.03 apart, stay distinct.
bool same(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

// First match wins, so a level or rhythm listed twice yields its earliest race. The pointer refers
// into results and lasts only as long as that vector.
const RaceTrial::Result* find(const std::vector<RaceTrial::Result>& results, int level, double interval,
                              bool swipes, bool paced) {
    for (const RaceTrial::Result& result : results) {
        const RaceTrial::Setup& setup = result.setup;
        if (setup.level == level && same(setup.tapInterval, interval) && setup.swipes == swipes &&
            setup.paced == paced)
            return &result;
    }
    return nullptr;
}

}  // namespace

std::vector<double> BalanceSweep::defaultIntervals() {
    return {0.12, 0.15, 0.2, 0.25, 0.3, 0.33, 0.4, 0.5, 0.6, 0.7, 0.8,
            0.9,  1.0,  1.1, 1.2,  1.4, 1.6,  1.8, 2.0, 2.5, 3.0};
}

std::vector<int> BalanceSweep::raceLevels(const fw::ContentLibrary& content) {
    return LevelStart::levelsOf(content, RaceTrial::kRaceScene);
}

std::vector<RaceTrial::Result> BalanceSweep::play(const fw::ContentLibrary& content,
                                                  const std::vector<RaceTrial::Setup>& setups, unsigned jobs,
                                                  const Progress& progress) {
    // Sized up front so each thread assigns to its own element and the vector never reallocates
    // while they run.
    std::vector<RaceTrial::Result> results(setups.size());
    // The longest races first, so the last races to finish are short ones and no thread waits long for
    // the rest: the slower the taps, the longer the race, and no taps at all is the longest. At one
    // rhythm a paced bot holds taps back, and a bot that never swipes is soon out of hits.
    std::vector<std::size_t> order(setups.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto expectedLength = [&](std::size_t i) {
        const RaceTrial::Setup& setup = setups[i];
        const double interval =
            setup.tapInterval <= 0.0 ? std::numeric_limits<double>::infinity() : setup.tapInterval;
        // Tuples compare left to right: untapped races (infinity) come first, then 3.0 s down to
        // 0.12 s; at 0.12 s paced precedes unpaced, and swiping precedes never swiping.
        return std::tuple(interval, setup.paced, setup.swipes);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return expectedLength(a) > expectedLength(b); });
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    const auto work = [&] {
        // next++ hands each position to exactly one thread; a thread stops once its number reaches
        // the end.
        for (std::size_t i = next++; i < order.size(); i = next++) {
            results[order[i]] = RaceTrial::run(content, setups[order[i]]);
            const std::size_t finished = ++done;
            if (progress) progress(finished, setups.size());
        }
    };
    std::vector<std::thread> threads;
    // Between 1 and the number of races: 8 jobs for 3 races give 3 threads, and 0 jobs still give
    // 1.
    const unsigned count =
        std::clamp<unsigned>(jobs, 1, static_cast<unsigned>(std::max<std::size_t>(setups.size(), 1)));
    // Starts at 1 because the calling thread does a share of the work itself.
    for (unsigned i = 1; i < count; ++i) threads.emplace_back(work);
    work();
    // The threads use this function's locals by reference, so all must end before it returns.
    for (std::thread& thread : threads) thread.join();
    return results;
}

BalanceSweep::Sweep BalanceSweep::run(const fw::ContentLibrary& content, const Options& options) {
    const std::vector<int> levels = options.levels.empty() ? raceLevels(content) : options.levels;
    std::vector<RaceTrial::Setup> setups;
    for (int level : levels) {
        for (double interval : options.intervals) setups.push_back({level, interval, true, false});
        // The brisk rhythm is queued separately only when the sweep lacks it. The defaults hold 21
        // rhythms including 0.12, so a level takes 21 + 3 = 24 races; with a brisk rhythm of 0.13
        // it takes 25.
        if (std::none_of(options.intervals.begin(), options.intervals.end(),
                         [&](double i) { return same(i, options.brisk); }))
            setups.push_back({level, options.brisk, true, false});
        setups.push_back({level, options.brisk, false, false});
        setups.push_back({level, options.brisk, true, true});
        setups.push_back({level, 0.0, true, false});  // the rivals' own time
    }
    Sweep sweep;
    sweep.trials = play(content, setups, options.jobs, options.progress);
    for (int level : levels) sweep.levels.push_back(summarize(level, options, sweep.trials));
    return sweep;
}

BalanceSweep::LevelSummary BalanceSweep::summarize(int level, const Options& options,
                                                   const std::vector<RaceTrial::Result>& results) {
    LevelSummary summary;
    summary.level = level;
    summary.brisk = *find(results, level, options.brisk, true, false);
    summary.neverSwiping = *find(results, level, options.brisk, false, false);
    summary.paced = *find(results, level, options.brisk, true, true);
    summary.rivalTime = find(results, level, 0.0, true, false)->rivalTime;
    // Without intervals the brisk race doubles as the slow one, since no other steady rhythm was
    // raced.
    const double slowest = options.intervals.empty()
                               ? options.brisk
                               : *std::max_element(options.intervals.begin(), options.intervals.end());
    summary.slow = *find(results, level, slowest, true, false);
    for (double interval : options.intervals) {
        const RaceTrial::Result& result = *find(results, level, interval, true, false);
        if (result.outcome != RaceTrial::Outcome::Won) continue;
        // Order of the intervals does not matter, and wins need not be contiguous: with wins at
        // 0.3 and 0.5 but a loss at 0.4, slowestWin is 0.5.
        if (summary.slowestWin && *summary.slowestWin > interval) continue;
        summary.slowestWin = interval;
        summary.finishTime = result.finishTime;
    }
    // A rival time of 62 s and a finish of 58.5 s give a margin of 3.5 s. Without a win or a rival
    // time it stays empty.
    if (summary.finishTime && summary.rivalTime) summary.margin = *summary.rivalTime - *summary.finishTime;
    return summary;
}
