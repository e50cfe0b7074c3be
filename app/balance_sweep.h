#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "race_trial.h"

namespace fw {
class ContentLibrary;
}

// `finwhirl balance`: races the bot on every race level at a range of steady tap rhythms, and with the
// strategies the later levels ask for (never swiping, pacing the stamina), one world per trial spread
// over threads; then sums each level up.
class BalanceSweep {
public:
    // Races finished and races in all, called from the racing threads.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    struct Options {
        std::vector<int> levels;        // level numbers; empty: every level of the race scene
        std::vector<double> intervals;  // seconds between taps, swept with swipes and without pacing
        double brisk = 0.12;            // the brisk bot's rhythm, also raced never swiping and paced
        unsigned jobs = 1;              // threads
        Progress progress;              // told after each race; may be empty
    };
    struct LevelSummary {
        int level = 0;
        std::optional<double> slowestWin;  // the longest interval of the sweep that wins
        std::optional<double> margin;      // seconds the player is ahead of the first rival at that rhythm
        std::optional<double> finishTime;  // the player's race time at that rhythm
        std::optional<double> rivalTime;   // the first rival's race time (from a race the bot does not tap)
        RaceTrial::Result brisk;           // at the brisk rhythm, with swipes
        RaceTrial::Result slow;            // at the sweep's longest interval
        RaceTrial::Result neverSwiping;    // brisk, never swiping
        RaceTrial::Result paced;           // brisk, minding stamina
    };

    // The sweep's default rhythms: 8 taps a second down to one every 3 s.
    static std::vector<double> defaultIntervals();
    // The level numbers of the race scene, in its order.
    static std::vector<int> raceLevels(const fw::ContentLibrary& content);

    struct Sweep {
        std::vector<RaceTrial::Result> trials;  // every race, in the order they were set up
        std::vector<LevelSummary> levels;
    };
    static Sweep run(const fw::ContentLibrary& content, const Options& options);
    // Plays the trials on the given number of threads, one world per trial; results in setup order.
    static std::vector<RaceTrial::Result> play(const fw::ContentLibrary& content,
                                               const std::vector<RaceTrial::Setup>& setups, unsigned jobs,
                                               const Progress& progress = {});

private:
    static LevelSummary summarize(int level, const Options& options,
                                  const std::vector<RaceTrial::Result>& results);
};
