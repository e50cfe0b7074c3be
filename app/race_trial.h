#pragma once

#include <optional>
#include <string>

namespace fw {
class ContentLibrary;
}

// One race of the bundled race scene played by the bot at a steady tap rhythm, in a world of its own,
// from the level scene's start until the race is decided: the measurement behind `finwhirl balance`.
class RaceTrial {
public:
    struct Setup {
        int level = 1;              // level number
        double tapInterval = 0.12;  // seconds between the bot's taps; 0: the bot never taps
        bool swipes = true;
        bool paced = false;
    };
    enum class Outcome { Won, Lost, Undecided };
    struct Result {
        Setup setup;
        Outcome outcome = Outcome::Undecided;
        std::string lossReason;  // "four collisions", "a rival crossed first", "the clock"
        // Seconds of game time from the release to the player's crossing, won or lost, and to the first
        // computer beast's crossing when one crossed before the player.
        std::optional<double> finishTime;
        std::optional<double> rivalTime;
        int hits = 0;
    };

    // The race scene and how long a trial may take before it counts as undecided.
    static constexpr const char* kRaceScene = "MainScene";
    static constexpr double kLongestRace = 400.0;  // seconds of game time
    static constexpr float kFps = 60.0f;

    static Result run(const fw::ContentLibrary& content, const Setup& setup);
};
