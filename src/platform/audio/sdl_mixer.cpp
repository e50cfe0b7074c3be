#include "platform/audio/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace fw {

SdlMixer::SdlMixer() = default;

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
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &outputChannels_);
    if (format != AUDIO_S16SYS) frequency_ = 0;  // the resampler reads 16-bit samples only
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

int SdlMixer::play(Mix_Chunk* chunk, int loops, float rate) {
    if (!open_) return -1;
    const bool resampled = rate != 1.0f && frequency_ != 0;
    const int channel = resampled ? freeChannel() : Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0 || channel >= kChannels) return channel;
    Channel& playing = channels_[static_cast<std::size_t>(channel)];
    playing.sound = chunk;
    playing.loops = loops;
    playing.startedAt = paused_ ? pausedAt_ : SDL_GetTicks();
    if (resampled && !startResampling(channel, rate, 0.0)) Mix_PlayChannel(channel, chunk, loops);
    return channel;
}

// The first channel that plays nothing, as SDL_mixer would pick it; -1 when all are busy.
int SdlMixer::freeChannel() {
    for (int channel = 0; channel < kChannels; ++channel)
        if (Mix_Playing(channel) == 0) return channel;
    return -1;
}

void SdlMixer::volume(int channel, int volume) {
    if (open_) Mix_Volume(channel, volume);
}

void SdlMixer::halt(int channel) {
    if (open_) Mix_HaltChannel(channel);
}

void SdlMixer::pitch(int channel, float rate) {
    if (!open_ || channel < 0 || channel >= kChannels || frequency_ == 0) return;
    Channel& pitched = channels_[static_cast<std::size_t>(channel)];
    if (!pitched.resampling) {
        const bool playsItsSound =
            pitched.sound && Mix_Playing(channel) && Mix_GetChunk(channel) == pitched.sound;
        if (rate != 1.0f && playsItsSound) startResampling(channel, rate, framesPlayed(pitched));
        return;
    }
    pitched.resampler.setRate(rate);
    if (!pitched.resampler.repeatsForEver()) playStandIn(channel);  // its length follows the rate
}

// Reads the channel's sound at the rate from a place in it, on a channel that plays it already or
// plays nothing yet. A sound that loops for ever loops underneath, written over by the resampler; one
// that ends is swapped for silence of its length at the rate. False when the sound is too short to
// read.
bool SdlMixer::startResampling(int channel, float rate, double from) {
    Channel& pitched = channels_[static_cast<std::size_t>(channel)];
    const Mix_Chunk& sound = *pitched.sound;
    const auto frames =
        static_cast<std::size_t>(sound.alen) / (2 * static_cast<std::size_t>(outputChannels_));
    if (frames < 2) return false;
    pitched.resampler.start(reinterpret_cast<const std::int16_t*>(sound.abuf), frames, outputChannels_,
                            pitched.loops < 0 ? 0 : pitched.loops + 1, from);
    pitched.resampler.setRate(rate);
    if (!pitched.resampler.repeatsForEver()) return playStandIn(channel);
    // An effect set on a channel that plays nothing stays for what it plays next.
    pitched.resampling = Mix_RegisterEffect(channel, resample, detach, &pitched) != 0;
    if (!Mix_Playing(channel)) Mix_PlayChannel(channel, pitched.sound, -1);
    return true;
}

// Halting the channel stops the audio thread reading the resampler, so its place is stable while the
// stand-in is sized; the effect goes on before the stand-in plays, so not a frame of it is heard.
bool SdlMixer::playStandIn(int channel) {
    Channel& pitched = channels_[static_cast<std::size_t>(channel)];
    Mix_HaltChannel(channel);
    const std::size_t bytes = pitched.resampler.framesLeft() * 2 * static_cast<std::size_t>(outputChannels_);
    if (bytes == 0) return true;  // nothing of it left to play
    pitched.silence.assign(bytes, 0);
    if (!pitched.standIn) pitched.standIn = std::make_unique<Mix_Chunk>();
    *pitched.standIn = {0, pitched.silence.data(), static_cast<Uint32>(bytes), pitched.sound->volume};
    if (Mix_RegisterEffect(channel, resample, detach, &pitched) == 0) return false;
    pitched.resampling = true;
    Mix_PlayChannel(channel, pitched.standIn.get(), 0);
    if (paused_) Mix_Pause(channel);
    return true;
}

// How far into its sound (counted over every play) a channel has got, by the clock since it started.
double SdlMixer::framesPlayed(const Channel& channel) const {
    const std::uint32_t now = paused_ ? pausedAt_ : SDL_GetTicks();
    return static_cast<double>(now - channel.startedAt) * frequency_ / 1000.0;
}

// Writes the channel's sound, read at its rate, over what the mixer would have played.
void SdlMixer::resample(int, void* stream, int bytes, void* channelState) {
    auto& channel = *static_cast<Channel*>(channelState);
    const auto frames =
        static_cast<std::size_t>(bytes) / (2 * static_cast<std::size_t>(channel.resampler.channels()));
    channel.resampler.render(static_cast<std::int16_t*>(stream), frames);
}

void SdlMixer::detach(int, void* channelState) {
    static_cast<Channel*>(channelState)->resampling = false;
}

void SdlMixer::setPaused(bool paused) {
    if (!open_ || paused == paused_) return;
    paused_ = paused;
    if (paused) {
        pausedAt_ = SDL_GetTicks();
        Mix_Pause(-1);
        return;
    }
    const std::uint32_t held = SDL_GetTicks() - pausedAt_;
    for (Channel& channel : channels_) channel.startedAt += held;
    Mix_Resume(-1);
}

}  // namespace fw
