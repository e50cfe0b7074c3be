#include "platform/render/gl_texture.h"

#include <cstring>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/render/gl_api.h"

namespace fw {

GlTexture::GlTexture(SDL_Surface& picture) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return;
    // Rows are uploaded tightly packed.
    SDL_LockSurface(rgba);
    std::vector<unsigned char> rows(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) *
                                    4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&rows[static_cast<std::size_t>(y * rgba->w * 4)],
                    static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    upload(rows.data(), {rgba->w, rgba->h});
    SDL_FreeSurface(rgba);
}

GlTexture GlTexture::white() {
    GlTexture texture;
    const unsigned char pixel[4] = {255, 255, 255, 255};
    texture.upload(pixel, {1, 1});
    return texture;
}

void GlTexture::upload(const void* rgba, glm::ivec2 size) {
    size_ = size;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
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
    if (this != &other) {
        if (name_) glDeleteTextures(1, &name_);
        name_ = std::exchange(other.name_, 0);
        size_ = other.size_;
    }
    return *this;
}

}  // namespace fw
