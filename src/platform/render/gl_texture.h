#pragma once

#include <glm/vec2.hpp>

struct SDL_Surface;

namespace fw {

struct Picture;

// A GL texture made from a picture; owns the GL name. Needs a current GL context.
class GlTexture {
public:
    GlTexture() = default;
    explicit GlTexture(SDL_Surface& picture);  // any pixel format
    explicit GlTexture(const Picture& picture);
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    unsigned name() const { return name_; }
    glm::ivec2 size() const { return size_; }
    explicit operator bool() const { return name_ != 0; }

private:
    void upload(const void* rgba, glm::ivec2 size);

    unsigned name_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace fw
