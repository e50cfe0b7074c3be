#include "platform/render/ui_painter.h"

#include <algorithm>
#include <string>

#include "platform/render/gl_api.h"
#include "platform/ui/screen_layout.h"

namespace fw {

namespace {

// One unit square, stretched over the rectangle in the vertex shader.
constexpr const char* kUiVertexShader = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec2 uReference;
out vec2 vLocal;
out vec2 vUv;
void main() {
    vLocal = aCorner * uRect.zw;
    vUv = vec2(aCorner.x, 1.0 - aCorner.y);
    vec2 point = uRect.xy + vLocal;
    gl_Position = vec4(point / uReference * 2.0 - 1.0, 0.0, 1.0);
}
)";

// TEXTURED multiplies the colour by the quad's texture; without it (the panels and buttons that have
// no picture) a software rasteriser is spared a texture read on every pixel. SHAPED cuts the quad to
// its fill and rounds its corners with a soft edge; a square, whole quad (a label, a square panel)
// is drawn without: its edges are the rasteriser's, as sharp as the soft edge on the reference screen's
// whole pixels and half a pixel harder where the window scales it.
constexpr const char* kUiFragmentShader = R"(
precision highp float;
in vec2 vLocal;
in vec2 vUv;
uniform vec4 uRect;
uniform vec4 uColor;
uniform float uRadius;
uniform float uFill;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 color = uColor * texture(uTexture, vUv);
#else
    vec4 color = uColor;
#endif
#ifdef SHAPED
    if (vLocal.x > uRect.z * uFill) discard;
    vec2 halfSize = uRect.zw * 0.5;
    vec2 q = abs(vLocal - halfSize) - (halfSize - uRadius);
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    color.a *= clamp(0.5 - outside, 0.0, 1.0);
#endif
    fragColor = color;
}
)";

std::string versioned(const char* defines, const char* body) {
    return std::string("#version 300 es\n") + defines + body;
}

}  // namespace

UiPainter::Shading::Shading(const char* defines)
    : program(versioned(defines, kUiVertexShader).c_str(), versioned(defines, kUiFragmentShader).c_str()),
      rect(program.uniform("uRect")),
      color(program.uniform("uColor")),
      radius(program.uniform("uRadius")),
      fill(program.uniform("uFill")),
      reference(program.uniform("uReference")) {}

UiPainter::UiPainter()
    : shadings_{Shading(""), Shading("#define SHAPED\n"), Shading("#define TEXTURED\n"),
                Shading("#define TEXTURED\n#define SHAPED\n")} {
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    for (const Shading& shading : shadings_) {
        shading.program.use();
        glUniform2f(shading.reference, ScreenLayout::kReferenceSize.x, ScreenLayout::kReferenceSize.y);
    }
}

UiPainter::~UiPainter() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UiPainter::begin() {
    counts_ = {};
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertexArray_);
    glActiveTexture(GL_TEXTURE0);
    inUse_ = nullptr;
}

void UiPainter::draw(const Quad& quad) {
    if (quad.rect.z <= 0.0f || quad.rect.w <= 0.0f || quad.color.a <= 0.0f || quad.fill <= 0.0f) return;
    const bool textured = quad.texture && *quad.texture;
    const bool shaped = quad.cornerRadius > 0.0f || quad.fill < 1.0f;
    const Shading& shading = shadings_[(textured ? 2 : 0) + (shaped ? 1 : 0)];
    if (inUse_ != &shading) (inUse_ = &shading)->program.use();
    glUniform4f(shading.rect, quad.rect.x, quad.rect.y, quad.rect.z, quad.rect.w);
    glUniform4f(shading.color, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
    if (shaped) {
        glUniform1f(shading.radius, std::min(quad.cornerRadius, std::min(quad.rect.z, quad.rect.w) * 0.5f));
        glUniform1f(shading.fill, quad.fill);
    }
    if (textured) glBindTexture(GL_TEXTURE_2D, quad.texture->name());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    counts_.add(2);
}

}  // namespace fw
