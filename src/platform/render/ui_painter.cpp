#include "platform/render/ui_painter.h"

#include "platform/render/gl_api.h"
#include "platform/ui/screen_layout.h"

namespace fw {

namespace {

// One unit square, stretched over the rectangle in the vertex shader.
constexpr const char* kUiVertexShader = R"(#version 300 es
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

constexpr const char* kUiFragmentShader = R"(#version 300 es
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
    if (vLocal.x > uRect.z * uFill) discard;
    vec2 halfSize = uRect.zw * 0.5;
    vec2 q = abs(vLocal - halfSize) - (halfSize - uRadius);
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    float edge = clamp(0.5 - outside, 0.0, 1.0);
    vec4 color = uColor * texture(uTexture, vUv);
    fragColor = vec4(color.rgb, color.a * edge);
}
)";

}  // namespace

UiPainter::UiPainter() : program_(kUiVertexShader, kUiFragmentShader), white_(GlTexture::white()) {
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    rectUniform_ = program_.uniform("uRect");
    colorUniform_ = program_.uniform("uColor");
    radiusUniform_ = program_.uniform("uRadius");
    fillUniform_ = program_.uniform("uFill");
    referenceUniform_ = program_.uniform("uReference");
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
    program_.use();
    glUniform2f(referenceUniform_, ScreenLayout::kReferenceSize.x, ScreenLayout::kReferenceSize.y);
    glBindVertexArray(vertexArray_);
    glActiveTexture(GL_TEXTURE0);
}

void UiPainter::draw(const Quad& quad) {
    if (quad.rect.z <= 0.0f || quad.rect.w <= 0.0f || quad.color.a <= 0.0f || quad.fill <= 0.0f) return;
    glUniform4f(rectUniform_, quad.rect.x, quad.rect.y, quad.rect.z, quad.rect.w);
    glUniform4f(colorUniform_, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
    glUniform1f(radiusUniform_, std::min(quad.cornerRadius, std::min(quad.rect.z, quad.rect.w) * 0.5f));
    glUniform1f(fillUniform_, quad.fill);
    glBindTexture(GL_TEXTURE_2D, (quad.texture && *quad.texture ? *quad.texture : white_).name());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    counts_.add(2);
}

}  // namespace fw
