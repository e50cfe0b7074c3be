#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/render/picture.h"

namespace fw {

// A picture file of the content (PNG or JPEG), read the one way both the checks at load and the
// renderer read it. Its size is taken from its header before anything is decoded, so a small file
// that claims a huge picture is refused without the memory it asks for.
class PictureFile {
public:
    static constexpr int kMaxSide = 4096;                 // pixels on either side
    static constexpr std::uintmax_t kMaxBytes = 32u << 20;  // on disk

    // The picture as 8-bit RGBA, top row first, or what is wrong with the file, to follow its name:
    // "does not exist", "is not a regular file", "is not a PNG or JPEG picture", "is cut short or
    // damaged", "is 30000 x 30000 pixels, more than 4096 on a side" or "is 40000000 bytes, more than
    // the 33554432 a picture may have".
    static std::variant<Picture, std::string> read(const std::filesystem::path& file);
    // What read() finds wrong with the file, or nothing, without decoding a PNG whose chunks are all
    // whole up to its end (each as long as it says, with the checksum it gives). A JPEG is decoded.
    static std::optional<std::string> problem(const std::filesystem::path& file);
};

}  // namespace fw
