#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace fw {

// A picture in memory, 8-bit RGBA, top row first: a drawn frame read back from GL or a decoded file.
struct Picture {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;

    // The colour (0 to 1) at a pixel, counted from the top left; black outside.
    glm::vec4 at(glm::ivec2 pixel) const;
    // Writes a PNG; false with nothing written when the file cannot be made.
    bool savePng(const std::filesystem::path& file) const;
};

}  // namespace fw
