#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/sdl_mixer.h"

namespace fw {

// Plays a world's sounds on the sound device: each voice on a mixer channel at its volume, looping
// voices for ever, clips read from their WAV files below the content folder on first use. A clip
// that cannot be read stays silent and is reported once.
class MixerOutput : public AudioOutput {
public:
    // `problems` hears of clips that cannot be read.
    MixerOutput(SdlMixer& mixer, std::filesystem::path contentRoot,
                std::function<void(const std::string&)> problems);

    void play(int voice, const AudioClip& clip, float volume, bool loop, float pitch) override;
    void setVolume(int voice, float volume) override;
    void setPitch(int voice, float pitch) override;
    void stop(int voice) override;
    void setPaused(bool paused) override;

private:
    Mix_Chunk* chunkOf(const AudioClip& clip);
    // The channel still playing a voice's sound, or -1 once another voice took it over.
    int channelOf(int voice) const;
    static int mixerVolume(float volume);

    SdlMixer& mixer_;
    std::filesystem::path contentRoot_;
    std::function<void(const std::string&)> problems_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;  // by clip name; null: unreadable
    std::vector<int> channelVoices_ = std::vector<int>(SdlMixer::kChannels, 0);  // 0: no voice
};

}  // namespace fw
