#pragma once

namespace fw {

struct AudioClip;

// Where a world's sounds go to be heard: the sound device of the desktop player. Each sound plays on
// its own voice, numbered by the audio system; a voice that ended by itself may still be named in a
// later call, which then does nothing.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a clip at a volume (0 to 1) and a pitch (1: as recorded); a looping voice plays until
    // stopped.
    virtual void play(int voice, const AudioClip& clip, float volume, bool loop, float pitch) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    // Plays the voice faster and higher (above 1) or slower and lower.
    virtual void setPitch(int voice, float pitch) = 0;
    virtual void stop(int voice) = 0;
    // Holds every voice where it is, or lets them all go on from there.
    virtual void setPaused(bool paused) = 0;
};

}  // namespace fw
