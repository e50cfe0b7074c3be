/*
 * Reads single pixels from an RGBA picture and writes it out as PNG.
 */
#include "platform/render/picture.h"

#include <SDL.h>
#include <SDL_image.h>

namespace fw {

glm::vec4 Picture::at(glm::ivec2 pixel) const {
    // Outside pixels have zero alpha too.
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= size.x || pixel.y >= size.y) return glm::vec4(0.0f);
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(pixel.y) * static_cast<std::size_t>(size.x) +
                           static_cast<std::size_t>(pixel.x)) *
                          4;
    return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

bool Picture::savePng(const std::filesystem::path& file) const {
    if (size.x <= 0 || size.y <= 0) return false;
    // The surface borrows the pixels rather than copying them, so freeing it leaves rgba intact.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba.data()), size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace fw
