/*
 * Turns SDL surfaces and in-memory pictures into GL textures through one shared upload. Moves hand
 * over the GL name and leave 0 behind, so a name has one owner to delete it.
 */
#include "platform/render/gl_texture.h"

#include <cstring>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/render/gl_api.h"

#include "platform/render/picture.h"

namespace fw {

GlTexture::GlTexture(SDL_Surface& picture) {
    // On a little-endian machine this packed format lies in memory as R, G, B, A, the byte order
    // GL_RGBA expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_ABGR8888, 0);
    // A failed conversion leaves the name 0, so the texture tests false.
    if (!rgba) return;
    // Rows are uploaded tightly packed.
    SDL_LockSurface(rgba);
    // Sizes in size_t: a row's offset in a large picture does not fit an int.
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<unsigned char> rows(rowBytes * static_cast<std::size_t>(rgba->h));
    // Copied row by row because a surface's pitch may exceed its width times four.
    for (std::size_t y = 0; y < static_cast<std::size_t>(rgba->h); ++y)
        std::memcpy(&rows[y * rowBytes],
                    static_cast<const unsigned char*>(rgba->pixels) + y * static_cast<std::size_t>(rgba->pitch),
                    rowBytes);
    SDL_UnlockSurface(rgba);
    upload(rows.data(), {rgba->w, rgba->h});
    SDL_FreeSurface(rgba);
}

GlTexture::GlTexture(const Picture& picture) {
    upload(picture.rgba.data(), picture.size);
}

void GlTexture::upload(const void* rgba, glm::ivec2 size) {
    size_ = size;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter needs mipmaps; with just level 0 uploaded, the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlTexture::~GlTexture() {
    if (name_) glDeleteTextures(1, &name_);
}

GlTexture::GlTexture(GlTexture&& other) noexcept : name_(std::exchange(other.name_, 0)), size_(other.size_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    // Without this check a self-move would delete its own texture.
    if (this != &other) {
        if (name_) glDeleteTextures(1, &name_);
        name_ = std::exchange(other.name_, 0);
        size_ = other.size_;
    }
    return *this;
}

}  // namespace fw
