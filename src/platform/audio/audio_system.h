#pragma once

#include <functional>
#include <string>
#include <string_view>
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
// destroyed, or plays another, and its volume and pitch change while it plays.
//
// Sounds go through two volume controls: music (the one background loop, which cross-fades into the
// next on a change) and effects (everything else). The output hears each voice's volume times its
// control's; the recording keeps the volume the game asked for.
class AudioSystem {
public:
    struct Played {
        std::string clip;
        std::string source;  // path of the object whose audio source played it; empty for cues and music
        float volume = 1.0f;
        bool oneShot = false;
        bool loop = false;
        float time = 0.0f;
        int frame = 0;
    };

    static constexpr float kCrossFadeSeconds = 1.5f;  // real time, so it runs while the game is paused

    AudioSystem(const Time& time, const Trace& trace) : time_(time), trace_(trace) {}

    // The output stays attached until set to null; it must outlive its use.
    void setOutput(AudioOutput* output) { output_ = output; }
    // Where cues find their clips by name (the content's sounds).
    using ClipFinder = std::function<const AudioClip*(std::string_view name)>;
    void setClipFinder(ClipFinder finder) { findClip_ = std::move(finder); }

    // A source starts its own clip, in place of the one it played before.
    void playClip(AudioSource& source, const AudioClip& clip);
    // A source lays a one-shot over whatever it plays; one-shots run to their end.
    void playOneShot(AudioSource& source, const AudioClip& clip, float volume);
    void stop(AudioSource& source);
    // A game event's sound, the clip of that name played once on the effects control; an event whose
    // clip is missing stays silent.
    void playCue(std::string_view name, float volume = 1.0f);
    // A clip played once on the effects control, from no source in particular.
    void playEffect(const AudioClip& clip, float volume = 1.0f);
    // The background loop; a different clip cross-fades in, the same one plays on, null fades out.
    void playMusic(const AudioClip* clip);
    const AudioClip* music() const { return music_.clip; }

    // Each 0 (silent) to 1.
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

    // At the end of every frame: stops the clips of sources that were disabled or destroyed, passes
    // volume and pitch changes on and moves the music's cross-fade along.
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
        float pitch = 1.0f;
    };
    // A music loop fading in or out: `level` goes from 0 to 1 while it fades in.
    struct MusicVoice {
        const AudioClip* clip = nullptr;
        int id = 0;
        float level = 0.0f;
    };

    void record(const AudioClip& clip, const std::string& source, float volume, bool oneShot, bool loop);
    void stopVoice(std::size_t index);
    void fadeMusic(float seconds);
    void sendMusicVolumes();
    void sendVoiceVolumes();

    const Time& time_;
    const Trace& trace_;
    std::vector<Played> played_;
    AudioOutput* output_ = nullptr;
    ClipFinder findClip_;
    std::vector<Voice> voices_;
    MusicVoice music_;
    MusicVoice fading_;  // the loop that music_ replaced, on its way out
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    int lastVoice_ = 0;
    bool paused_ = false;
};

}  // namespace fw
