#pragma once

#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace fw {

class AudioOutput;
class AudioSource;
class Time;
class Trace;
struct AudioClip;

// Every sound a world plays, in order. Headless worlds only record; the desktop player also sends the
// sounds to an output, which hears a source's own clip stop when the source stops, is disabled or
// destroyed, or plays another, and its volume change while it plays.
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

    // The output stays attached until set to null; it must outlive its use.
    void setOutput(AudioOutput* output) { output_ = output; }

    // A source starts its own clip, in place of the one it played before.
    void playClip(AudioSource& source, const AudioClip& clip);
    // A source lays a one-shot over whatever it plays; one-shots run to their end.
    void playOneShot(AudioSource& source, const AudioClip& clip, float volume);
    void stop(AudioSource& source);
    // At the end of every frame: stops the clips of sources that were disabled or destroyed and passes
    // volume changes on.
    void update();
    // While paused every voice is held where it is; each goes on from there when play resumes.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    const std::vector<Played>& played() const { return played_; }
    std::size_t count(const std::string& clip) const;
    void clear() { played_.clear(); }

private:
    // A source's own clip on the output.
    struct Voice {
        Ref<AudioSource> source;
        int id = 0;
        float volume = 1.0f;
    };

    void record(const AudioClip& clip, const AudioSource& source, float volume, bool oneShot, bool loop);
    void stopVoice(std::size_t index);

    const Time& time_;
    const Trace& trace_;
    std::vector<Played> played_;
    AudioOutput* output_ = nullptr;
    std::vector<Voice> voices_;
    int lastVoice_ = 0;
    bool paused_ = false;
};

}  // namespace fw
