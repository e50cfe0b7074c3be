#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace fw {

// The header of a PCM WAV file: enough to know how long the sound plays.
struct WavFile {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;

    float seconds() const;

    // The header, or what is wrong with the file ("no \"data\" chunk", ...).
    static std::variant<WavFile, std::string> read(const std::filesystem::path& path);
};

}  // namespace fw
