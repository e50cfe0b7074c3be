#include "platform/render/sea_shading.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_api.h"
#include "platform/render/gl_program.h"
#include "platform/render/water_surface.h"

namespace fw {

namespace {

// The uniforms both stages read. uSea: x the surface's height, y 1 when there is a sea, z the waves'
// time. uSeaFade: x 1 / depth visibility, y 1 / distance visibility, z haze start, w 1 / haze length.
constexpr const char* kSeaUniforms = R"(
uniform vec4 uSea;
uniform vec3 uEye;
uniform vec4 uSeaFade;
)";

// A swimming model sways from side to side in a wave that runs from its head (no sway) to its tail
// (the most), about 0.6 of a wavelength along the body, as fish swim. What is linear enough over a
// triangle is worked out per vertex: how far a point fades into the deep and into the haze (from its
// depth and the length of water the view runs through), and where the view to it crosses the surface
// (exact on a level floor).
constexpr const char* kVertexPart = R"(
uniform vec4 uBend;  // x: sway at the tail, y: phase, z: the head's z, w: 1 / length; all 0: none
out vec4 vSea;       // x: the deep's share, y: the haze's share (both unclamped), zw: the crossing
vec3 swimBend(vec3 p) {
    float along = clamp((uBend.z - p.z) * uBend.w, 0.0, 1.0);
    p.x += uBend.x * along * along * sin(along * 4.0 - uBend.y);
    return p;
}
void seaVertex(vec3 world, float distance) {
    float depth = uSea.x - world.y;  // below the surface when positive
    float eyeDepth = uSea.x - uEye.y;
    float low = min(depth, eyeDepth);
    float high = max(depth, eyeDepth);
    float under = high <= 0.0 ? 0.0 : (low >= 0.0 ? 1.0 : high / (high - low));  // the view's share under water
    vSea.x = max(depth, 0.0) * uSeaFade.x + distance * under * uSeaFade.y;
    vSea.y = (distance - uSeaFade.z) * uSeaFade.w * (1.0 - under);
    float rise = world.y - uEye.y;
    vSea.zw = uEye.xz + (world.xz - uEye.xz) * (eyeDepth / (abs(rise) < 1e-3 ? 1e-3 : rise));
}
)";

constexpr const char* kFragmentPart = R"(
uniform vec4 uSurfaceColor;  // a: how much the surface tints what is seen through it
uniform vec3 uDeepColor;
uniform vec3 uHazeColor;
uniform vec2 uSeaLight;      // x: caustics, y: ripples
in vec4 vSea;
// A wave of period 1 going from -1 to 1, made of straight lines: far cheaper than sin() on a software
// rasteriser, and softened enough by what is built of it.
float seaWave(float x) {
    return 4.0 * abs(fract(x) - 0.5) - 1.0;
}
// Two crossed waves that bend each other: bright thin lines where they cancel, as light focused by a
// rippled surface falls in a moving net.
float seaNet(vec2 p, float t) {
    float a = seaWave(p.x * 0.27 + t * 0.18 + 0.3 * seaWave(p.y * 0.21 - t * 0.11));
    float b = seaWave(p.y * 0.3 - t * 0.14 + 0.3 * seaWave(p.x * 0.18 + t * 0.1));
    float c = max(1.0 - abs(a + b), 0.0);
    c *= c;
    return c * c;
}
// The surface's glints: two plain crossed waves, brightest where they meet.
float seaRipples(vec2 p, float t) {
    float c = max(1.0 - abs(seaWave(p.x * 0.27 + t * 0.18) + seaWave(p.y * 0.3 - t * 0.14)), 0.0);
    c *= c;
    return c * c;
}
vec3 seaColor(vec3 color, vec3 normal, vec3 world) {
    if (uSea.y == 0.0) return color;
    float t = uSea.z;
    float depth = uSea.x - world.y;
    if (depth > 0.0 && normal.y > 0.0) color += uSeaLight.x * normal.y * seaNet(world.xz * 0.3, t);
    if (depth * (uSea.x - uEye.y) < 0.0)  // the view crosses the surface
        color = mix(color, uSurfaceColor.rgb, uSurfaceColor.a) + uSeaLight.y * seaRipples(vSea.zw * 0.15, t * 0.8);
    color = mix(color, uDeepColor, clamp(vSea.x, 0.0, 1.0));
    return mix(color, uHazeColor, clamp(vSea.y, 0.0, 1.0));
}
)";

float inverse(float length) {
    return 1.0f / std::max(length, 1e-3f);
}

}  // namespace

std::string SeaShading::vertexPart() {
    return std::string(kSeaUniforms) + kVertexPart;
}

std::string SeaShading::fragmentPart() {
    return std::string(kSeaUniforms) + kFragmentPart;
}

SeaShading::SeaShading(const GlProgram& program)
    : sea_(program.uniform("uSea")),
      eye_(program.uniform("uEye")),
      surfaceColor_(program.uniform("uSurfaceColor")),
      deepColor_(program.uniform("uDeepColor")),
      hazeColor_(program.uniform("uHazeColor")),
      fade_(program.uniform("uSeaFade")),
      light_(program.uniform("uSeaLight")) {}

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

glm::vec4 SeaShading::background(const WaterSurface* surface, glm::vec3 eye, glm::vec4 sky) {
    if (!surface || eye.y >= surface->gameObject().transform.position().y) return sky;
    return surface->deepColor;
}

}  // namespace fw
