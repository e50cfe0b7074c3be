#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace fw {
class ContentLibrary;
}

// `finwhirl validate --play`: plays every level of the content headless with the bot, race and story
// alike, each level in a world of its own on a fresh store, as many at once as the machine has cores.
// A level is finished when its success pop-up shows; one that is not within the play limit is reported
// with the stage it stuck in and what the bot was waiting for.
class LevelPlaytest {
public:
    static constexpr double kPlayLimitSeconds = 600.0;
    static constexpr float kFps = 50.0f;

    struct Level {
        std::string scene;   // the build scene that holds it
        int number = 0;      // 1-based, as the level select counts
        std::string object;  // its level object
    };
    struct Outcome {
        Level level;
        bool finished = false;
        double seconds = 0.0;  // of play until the success pop-up, or until given up
        std::string stuck;     // where it stuck and what the bot waited for, when not finished
    };

    explicit LevelPlaytest(const fw::ContentLibrary& content) : content_(content) {}

    // The levels of every build scene that runs levels, in build order.
    std::vector<Level> levels() const;
    Outcome play(const Level& level) const;
    // Levels played and levels in all, called from the playing threads.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    std::vector<Outcome> playAll(const std::vector<Level>& levels, const Progress& progress = {}) const;

    // Prints a line per level and a summary, and the count of levels played so far while they play
    // when err is a terminal; returns 0 when every level was finished, 1 otherwise.
    static int run(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);

private:
    const fw::ContentLibrary& content_;
};
