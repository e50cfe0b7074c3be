/*
 * Checks and decodes PNG and JPEG files, giving faults back as text rather than throwing. Both
 * entry points go through open(), which reads the file and turns away unreadable, oversized or
 * unrecognised ones before a pixel is decoded. After that, problem() checks a PNG by its chunk
 * checksums alone and a JPEG by decoding it, while read() decodes either kind to RGBA.
 */
#include "platform/render/picture_file.h"

#include <array>
#include <memory>

#include "platform/core/regular_file.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fw {
namespace {

// A PNG's size as its header gives it. Read here because the image library will not tell the size of
// a picture larger than it would decode, and the fault should say how large it is.
bool pngSize(const std::string& bytes, std::uint64_t& width, std::uint64_t& height) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The 24 bytes cover the signature (8), the first chunk's length and type (4 each), and the
    // width and height (4 each) read below.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    const auto bigEndian = [&](std::size_t at) {
        std::uint64_t value = 0;
        // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed.
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

// The CRC-32 that PNG uses, taken a byte at a time through a table. The table is built on the
// first call, and a function-local static makes that build happen once even with several threads.
std::uint32_t crc32(const unsigned char* data, std::size_t length) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Whether every chunk of a PNG, from the header to the end chunk, is as long as it says and has the
// checksum it gives.
bool pngChunksWhole(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto bigEndian = [&](std::size_t at) {
        return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
               std::uint32_t{data[at + 2]} << 8 | std::uint32_t{data[at + 3]};
    };
    // A chunk is 12 bytes plus its data: length, type and checksum take 4 each. The header chunk
    // at 8 holds 13 bytes of data, so the next one starts at 8 + 13 + 12 = 33.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::size_t length = bigEndian(at);
        // The loop condition keeps this subtraction from going below zero; adding the length to
        // the position instead could overflow where size_t has 32 bits.
        if (length > bytes.size() - at - 12) return false;
        // The checksum covers the type and the data but not the length field, hence the start at 4
        // and the extra 4 bytes.
        if (crc32(data + at + 4, length + 4) != bigEndian(at + 8 + length)) return false;
        if (bytes.compare(at + 4, 4, "IEND") == 0) return true;
        at += length + 12;
    }
    // The bytes ran out before an end chunk, as in a file cut off between two chunks.
    return false;
}

// The file's bytes once it is known to be a picture no larger than a picture may be, and whether it is
// a PNG.
struct Opened {
    RegularFile::Contents contents;
    bool png = false;
};

std::variant<Opened, std::string> open(const std::filesystem::path& file) {
    Opened opened{RegularFile::read(file, PictureFile::kMaxBytes)};
    const RegularFile::Contents& contents = opened.contents;
    if (!contents.problem.empty()) return contents.problem;
    if (contents.size > PictureFile::kMaxBytes)
        return "is " + std::to_string(contents.size) + " bytes, more than the " +
               std::to_string(PictureFile::kMaxBytes) + " a picture may have";
    std::uint64_t sideX = 0, sideY = 0;
    opened.png = pngSize(contents.bytes, sideX, sideY);
    if (!opened.png) {
        int width = 0, height = 0, channels = 0;
        // Reads just the header's size and format, so the side limit below is applied before
        // memory for the pixels is needed.
        if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(contents.bytes.data()),
                                   static_cast<int>(contents.bytes.size()), &width, &height, &channels))
            return std::string("is not a PNG or JPEG picture");
        sideX = static_cast<std::uint64_t>(width);
        sideY = static_cast<std::uint64_t>(height);
    }
    if (sideX > PictureFile::kMaxSide || sideY > PictureFile::kMaxSide)
        return "is " + std::to_string(sideX) + " x " + std::to_string(sideY) + " pixels, more than " +
               std::to_string(PictureFile::kMaxSide) + " on a side";
    return opened;
}

// Worded, like the texts built in open(), to read on from a subject such as the file's name.
constexpr const char* kDamaged = "is cut short or damaged";

}  // namespace

std::optional<std::string> PictureFile::problem(const std::filesystem::path& file) {
    const auto opened = open(file);
    if (const auto* problem = std::get_if<std::string>(&opened)) return *problem;
    const Opened& picture = std::get<Opened>(opened);
    if (picture.png) {
        if (pngChunksWhole(picture.contents.bytes)) return std::nullopt;
        return kDamaged;
    }
    // JPEG data carries no checksums to compare, so the whole picture is decoded and the pixels
    // dropped.
    const auto read = PictureFile::read(file);
    if (const auto* problem = std::get_if<std::string>(&read)) return *problem;
    return std::nullopt;
}

std::variant<Picture, std::string> PictureFile::read(const std::filesystem::path& file) {
    const auto opened = open(file);
    if (const auto* problem = std::get_if<std::string>(&opened)) return *problem;
    // Refers into opened, which must therefore outlive the decoding.
    const std::string& contents = std::get<Opened>(opened).contents.bytes;
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the size below uses 4 and not
    // channels, which receives the file's own count.
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(contents.data()),
                              static_cast<int>(contents.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!decoded || width <= 0 || height <= 0) return std::string(kDamaged);
    Picture picture;
    picture.size = {width, height};
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    picture.rgba.assign(decoded.get(), decoded.get() + size);
    return picture;
}

}  // namespace fw
