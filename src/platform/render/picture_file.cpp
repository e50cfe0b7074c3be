#include "platform/render/picture_file.h"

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
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    const auto bigEndian = [&](std::size_t at) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

}  // namespace

std::variant<Picture, std::string> PictureFile::read(const std::filesystem::path& file) {
    const RegularFile::Contents contents = RegularFile::read(file, kMaxBytes);
    if (!contents.problem.empty()) return contents.problem;
    if (contents.size > kMaxBytes)
        return "is " + std::to_string(contents.size) + " bytes, more than the " + std::to_string(kMaxBytes) +
               " a picture may have";
    const auto* bytes = reinterpret_cast<const stbi_uc*>(contents.bytes.data());
    const int length = static_cast<int>(contents.bytes.size());
    std::uint64_t sideX = 0, sideY = 0;
    int width = 0, height = 0, channels = 0;
    if (!pngSize(contents.bytes, sideX, sideY)) {
        if (!stbi_info_from_memory(bytes, length, &width, &height, &channels))
            return std::string("is not a PNG or JPEG picture");
        sideX = static_cast<std::uint64_t>(width);
        sideY = static_cast<std::uint64_t>(height);
    }
    if (sideX > kMaxSide || sideY > kMaxSide)
        return "is " + std::to_string(sideX) + " x " + std::to_string(sideY) + " pixels, more than " +
               std::to_string(kMaxSide) + " on a side";
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes, length, &width, &height, &channels, 4), stbi_image_free);
    if (!decoded || width <= 0 || height <= 0) return std::string("is cut short or damaged");
    Picture picture;
    picture.size = {width, height};
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    picture.rgba.assign(decoded.get(), decoded.get() + size);
    return picture;
}

}  // namespace fw
