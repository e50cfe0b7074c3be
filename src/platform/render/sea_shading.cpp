#include "platform/render/sea_shading.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_api.h"
#include "platform/render/gl_program.h"
#include "platform/render/water_surface.h"

namespace fw {

namespace {

constexpr const char* kVersion = "#version 300 es\n";

// A swimming model sways from side to side in a wave that runs from its head (no sway) to its tail
// (the most), about 0.6 of a wavelength along the body, as fish swim.
constexpr const char* kVertexPart = R"(
uniform vec4 uBend;  // x: sway at the tail, y: phase, z: the head's z, w: 1 / length; all 0: none
vec3 swimBend(vec3 p) {
    float along = clamp((uBend.z - p.z) * uBend.w, 0.0, 1.0);
    p.x += uBend.x * along * along * sin(along * 4.0 - uBend.y);
    return p;
}
)";

constexpr const char* kFragmentPart = R"(
precision highp float;
uniform vec4 uSea;           // x: the surface's height, y: 1 when there is a sea, z: the waves' time
uniform vec3 uEye;
uniform vec4 uSurfaceColor;  // a: how much the surface tints what is seen through it
uniform vec3 uDeepColor;
uniform vec3 uHazeColor;
uniform vec4 uSeaFade;       // x: 1 / depth visibility, y: 1 / distance visibility, z: haze start, w: 1 / haze length
uniform vec2 uSeaLight;      // x: caustics, y: ripples
// Two crossed waves that bend each other: bright thin lines where they cancel, as light focused by a
// rippled surface falls in a moving net.
float seaNet(vec2 p, float t) {
    float a = sin(p.x * 1.7 + t * 1.1 + sin(p.y * 1.3 - t * 0.7));
    float b = sin(p.y * 1.9 - t * 0.9 + sin(p.x * 1.1 + t * 0.6));
    float c = 1.0 - 0.5 * abs(a + b);
    c *= c;
    return c * c;
}
vec3 seaColor(vec3 color, vec3 normal, vec3 world) {
    if (uSea.y == 0.0) return color;
    float t = uSea.z;
    vec3 ray = world - uEye;
    float distance = length(ray);
    float depth = uSea.x - world.y;  // below the surface when positive
    float eyeDepth = uSea.x - uEye.y;
    if (depth > 0.0) color += uSeaLight.x * max(normal.y, 0.0) * seaNet(world.xz * 0.3, t);
    if (depth * eyeDepth < 0.0) {  // the view crosses the surface, here
        vec2 crossing = uEye.xz + ray.xz * (eyeDepth / (eyeDepth - depth));
        color = mix(color, uSurfaceColor.rgb, uSurfaceColor.a) + uSeaLight.y * seaNet(crossing * 0.15, t * 0.8);
    }
    float low = min(depth, eyeDepth);
    float high = max(depth, eyeDepth);
    float under = high <= 0.0 ? 0.0 : (low >= 0.0 ? 1.0 : high / (high - low));  // the view's share under water
    float murk = clamp(max(depth, 0.0) * uSeaFade.x + distance * under * uSeaFade.y, 0.0, 1.0);
    color = mix(color, uDeepColor, murk);
    float haze = clamp((distance - uSeaFade.z) * uSeaFade.w, 0.0, 1.0) * (1.0 - under);
    return mix(color, uHazeColor, haze);
}
)";

std::string withPart(const char* part, const char* main) {
    return std::string(kVersion) + part + main;
}

float inverse(float length) {
    return 1.0f / std::max(length, 1e-3f);
}

}  // namespace

std::string SeaShading::vertexShader(const char* main) {
    return withPart(kVertexPart, main);
}

std::string SeaShading::fragmentShader(const char* main) {
    return withPart(kFragmentPart, main);
}

SeaShading::SeaShading(const GlProgram& program)
    : sea_(program.uniform("uSea")),
      eye_(program.uniform("uEye")),
      surfaceColor_(program.uniform("uSurfaceColor")),
      deepColor_(program.uniform("uDeepColor")),
      hazeColor_(program.uniform("uHazeColor")),
      fade_(program.uniform("uSeaFade")),
      light_(program.uniform("uSeaLight")),
      bend_(program.uniform("uBend")) {}

void SeaShading::set(const WaterSurface* surface, glm::vec3 eye, glm::vec3 sky, float time) const {
    if (!surface) {
        glUniform4f(sea_, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const float height = surface->gameObject().transform.position().y;
    glUniform4f(sea_, height, 1.0f, time * surface->waveSpeed, 0.0f);
    glUniform3fv(eye_, 1, glm::value_ptr(eye));
    glUniform4fv(surfaceColor_, 1, glm::value_ptr(surface->color));
    glUniform3fv(deepColor_, 1, glm::value_ptr(surface->deepColor));
    glUniform3fv(hazeColor_, 1, glm::value_ptr(sky));
    glUniform4f(fade_, inverse(surface->depthVisibility), inverse(surface->distanceVisibility),
                surface->hazeStart, inverse(surface->hazeEnd - surface->hazeStart));
    glUniform2f(light_, surface->caustics, surface->ripples);
}

void SeaShading::setBend(glm::vec4 bend) const {
    glUniform4fv(bend_, 1, glm::value_ptr(bend));
}

glm::vec4 SeaShading::background(const WaterSurface* surface, glm::vec3 eye, glm::vec4 sky) {
    if (!surface || eye.y >= surface->gameObject().transform.position().y) return sky;
    return surface->deepColor;
}

}  // namespace fw
