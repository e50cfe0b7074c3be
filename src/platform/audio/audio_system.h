#pragma once

#include <string>
#include <vector>

namespace fw {

class Time;
class Trace;
struct AudioClip;

// Every sound a world plays, in order. Headless worlds only record; the desktop player also mixes.
class AudioSystem {
public:
    struct Played {
        std::string clip;
        std::string source;  // path of the object whose audio source played it
        float volume = 1.0f;
        bool oneShot = false;
        bool loop = false;
        float time = 0.0f;
        int frame = 0;
    };

    AudioSystem(const Time& time, const Trace& trace) : time_(time), trace_(trace) {}

    void record(const AudioClip& clip, const std::string& source, float volume, bool oneShot, bool loop);
    const std::vector<Played>& played() const { return played_; }
    std::size_t count(const std::string& clip) const;
    void clear() { played_.clear(); }

private:
    const Time& time_;
    const Trace& trace_;
    std::vector<Played> played_;
};

}  // namespace fw
