/*
 * Reads just enough of a WAV file to tell how long it plays, without loading the samples. read
 * checks the RIFF/WAVE opening, then walks the chunks one after another: "fmt " fills in the
 * sample format, "data" gives the byte count and ends the walk, and others are skipped. The format
 * must come before the data, and a problem found in the file comes back as text in the variant.
 */
#include "platform/content/wav_file.h"

#include <array>
#include <fstream>
#include <system_error>

namespace fw {
namespace {

std::uint32_t littleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    // Starts at the highest byte: 0x44 0xAC gives 0xAC, then 0xAC44, which is 44100.
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

struct ChunkHeader {
    std::string id;
    std::uint32_t size = 0;
};

bool readChunkHeader(std::istream& in, ChunkHeader& chunk) {
    std::array<unsigned char, 8> bytes{};
    // Fewer than 8 bytes count as no header, which is how the walk in read stops at the end of the
    // file.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return false;
    chunk.id.assign(bytes.begin(), bytes.begin() + 4);
    chunk.size = littleEndian(bytes.data() + 4, 4);
    return true;
}

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::size_t kFormatBytes = 16;

// Reads the "fmt " chunk; returns a problem text, or empty.
std::string readFormat(std::istream& in, std::uint32_t size, WavFile& wav) {
    if (size < kFormatBytes) return "a \"fmt \" chunk of " + std::to_string(size) + " bytes";
    std::array<unsigned char, kFormatBytes> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return "a cut-off \"fmt \" chunk";
    if (littleEndian(bytes.data(), 2) != kPcmFormat) return "a compressed (non-PCM) sound";
    wav.channels = static_cast<std::uint16_t>(littleEndian(bytes.data() + 2, 2));
    wav.sampleRate = littleEndian(bytes.data() + 4, 4);
    wav.bitsPerSample = static_cast<std::uint16_t>(littleEndian(bytes.data() + 14, 2));
    // Samples must fill whole bytes, as seconds() divides the bits by 8; 12 bits are refused.
    if (wav.channels == 0 || wav.sampleRate == 0 || wav.bitsPerSample == 0 || wav.bitsPerSample % 8 != 0)
        return "a \"fmt \" chunk with no usable sample format";
    // RIFF chunks are padded to an even length: a size of 17 skips 1 byte left over and 1 of
    // padding.
    in.seekg(size - kFormatBytes + (size & 1), std::ios::cur);
    return {};
}

}  // namespace

float WavFile::seconds() const {
    // 16-bit stereo at 44100 Hz is 176400 bytes a second, so 352800 bytes play for 2 seconds.
    const double bytesPerSecond = double(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? static_cast<float>(dataBytes / bytesPerSecond) : 0.0f;
}

std::variant<WavFile, std::string> WavFile::read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("a file that cannot be opened");
    ChunkHeader riff;
    std::array<char, 4> wave{};
    if (!readChunkHeader(in, riff) || riff.id != "RIFF" || !in.read(wave.data(), wave.size()) ||
        std::string(wave.data(), wave.size()) != "WAVE")
        return std::string("no RIFF/WAVE header");
    WavFile wav;
    bool haveFormat = false;
    for (ChunkHeader chunk; readChunkHeader(in, chunk);) {
        if (chunk.id == "fmt ") {
            if (std::string problem = readFormat(in, chunk.size, wav); !problem.empty()) return problem;
            haveFormat = true;
        } else if (chunk.id == "data") {
            if (!haveFormat) return std::string("a \"data\" chunk before the \"fmt \" chunk");
            std::error_code error;
            const auto fileBytes = std::filesystem::file_size(path, error);
            // The stream stands just past the chunk's header, so the difference is what the file
            // still holds for the data.
            if (error || chunk.size > fileBytes - static_cast<std::uintmax_t>(in.tellg()))
                return std::string("a \"data\" chunk longer than the file");
            wav.dataBytes = chunk.size;
            return wav;
        } else {
            in.seekg(chunk.size + (chunk.size & 1), std::ios::cur);
        }
    }
    return std::string(haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk");
}

}  // namespace fw
