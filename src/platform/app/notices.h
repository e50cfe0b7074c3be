#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Time;

// Short messages the engine puts on screen for the player, over the game, for a few seconds of real
// time (they go on showing while the game is paused): a save that failed. The renderer draws them;
// they take no pointer, so the game's buttons under them stay pressable.
class Notices {
public:
    static constexpr float kShownSeconds = 6.0f;
    static constexpr std::size_t kMostShown = 3;

    struct Notice {
        std::string message;
        double until = 0.0;  // real (unscaled) time it goes
    };

    explicit Notices(const Time& time) : time_(time) {}

    // A message already showing is shown again from now on, once, in its place among the newest.
    void post(std::string_view message);
    // The notices on screen now, oldest first.
    std::vector<const Notice*> shown() const;
    // How much of a shown notice is left, 1 until its last half second, then down to 0.
    float opacity(const Notice& notice) const;

private:
    const Time& time_;
    std::deque<Notice> notices_;
};

}  // namespace fw
