#include "platform/audio/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>

namespace fw {

SdlMixer::~SdlMixer() {
    close();
}

std::string SdlMixer::open() {
    if (open_) return {};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return problem;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return {};
}

void SdlMixer::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

Mix_Chunk* SdlMixer::load(const std::filesystem::path& file) {
    if (!open_) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk) chunks_.push_back(chunk);
    return chunk;
}

int SdlMixer::play(Mix_Chunk* chunk, int loops) {
    return open_ ? Mix_PlayChannel(-1, chunk, loops) : -1;
}

void SdlMixer::volume(int channel, int volume) {
    if (open_) Mix_Volume(channel, volume);
}

void SdlMixer::halt(int channel) {
    if (open_) Mix_HaltChannel(channel);
}

void SdlMixer::pitch(int channel, float rate) {
    if (!open_ || channel < 0 || channel >= kChannels) return;
    Resampler& resampler = resamplers_[static_cast<std::size_t>(channel)];
    resampler.rate = rate;
    if (resampler.attached) return;
    const Mix_Chunk* chunk = Mix_GetChunk(channel);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS) return;
    resampler.chunk = chunk;
    resampler.position = 0.0;
    resampler.channels = channels;
    resampler.attached = Mix_RegisterEffect(channel, resample, detach, &resampler) != 0;
}

// Writes the channel's chunk, read from where it got to at the current rate, over what the mixer
// would have played, interpolating between neighbouring frames and wrapping round at the end.
void SdlMixer::resample(int, void* stream, int bytes, void* data) {
    auto& resampler = *static_cast<Resampler*>(data);
    const int channels = resampler.channels;
    const auto* source = reinterpret_cast<const std::int16_t*>(resampler.chunk->abuf);
    const auto sourceFrames = static_cast<double>(resampler.chunk->alen / (2 * channels));
    if (sourceFrames < 2) return;
    auto* out = static_cast<std::int16_t*>(stream);
    const int frames = bytes / (2 * channels);
    const double rate = resampler.rate;
    double position = resampler.position;
    for (int frame = 0; frame < frames; ++frame) {
        const auto first = static_cast<std::size_t>(position);
        const std::size_t second = first + 1 < static_cast<std::size_t>(sourceFrames) ? first + 1 : 0;
        const double share = position - std::floor(position);
        for (int c = 0; c < channels; ++c) {
            const double a = source[first * channels + c];
            const double b = source[second * channels + c];
            out[frame * channels + c] = static_cast<std::int16_t>(a + (b - a) * share);
        }
        position = std::fmod(position + rate, sourceFrames);
    }
    resampler.position = position;
}

void SdlMixer::detach(int, void* data) {
    static_cast<Resampler*>(data)->attached = false;
}

void SdlMixer::setPaused(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace fw
