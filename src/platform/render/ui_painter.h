#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/draw_counts.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_texture.h"

namespace fw {

// Draws flat, rounded and textured rectangles on the reference screen (1280×720, origin bottom left)
// into the viewport the reference screen is fitted to. Needs a current GL context.
class UiPainter {
public:
    struct Quad {
        glm::vec4 rect{0.0f};                // x, y, width, height in reference pixels
        glm::vec4 color{1.0f};               // multiplies the texture
        const GlTexture* texture = nullptr;  // none: plain colour
        float cornerRadius = 0.0f;           // reference pixels
        float fill = 1.0f;                   // the part drawn, from the left
    };

    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Blending on, depth off, the quad's vertices bound; before a run of draws.
    void begin();
    void draw(const Quad& quad);
    // What the draws since begin asked of GL.
    const DrawCounts& counts() const { return counts_; }

private:
    // A quad program and where its uniforms are.
    struct Shading {
        explicit Shading(const char* defines);
        GlProgram program;
        int rect;
        int color;
        int radius;
        int fill;
        int reference;
    };
    // Square, whole quads of a colour alone; shaped ones; then both again with a texture.
    std::array<Shading, 4> shadings_;
    const Shading* inUse_ = nullptr;
    unsigned vertexArray_ = 0;
    unsigned buffer_ = 0;
    DrawCounts counts_;
};

}  // namespace fw
