#include "platform/audio/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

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

void SdlMixer::pause(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace fw
