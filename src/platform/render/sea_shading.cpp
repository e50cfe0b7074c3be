#include "platform/render/sea_shading.h"

#include <algorithm>

#include "platform/render/water_surface.h"

namespace fw {

namespace {

// Both stages read them; all 0 is no sea.
constexpr const char* kBlockMembers = R"(
    vec4 uSea;           // x: the surface's height, z: the waves' time
    vec4 uEye;           // w: how far the surface lies above the eye
    vec4 uSeaFade;       // x: 1 / depth visibility, y: 1 / distance visibility, z: haze start, w: 1 / haze length
    vec4 uSurfaceColor;  // a: how much the surface tints what is seen through it
    vec4 uDeepColor;
    vec4 uHazeColor;
    vec4 uSeaLight;      // x: caustics, y: ripples
)";

// A swimming model sways from side to side in a wave that runs from its head (no sway) to its tail
// (the most), about 0.6 of a wavelength along the body, as fish swim. What is linear enough over a
// triangle is worked out per vertex: how far a point fades into the deep and into the haze (from its
// depth and the length of water the view runs through), how strongly the floor's light falls on it,
// and where the view to it crosses the surface (exact on a level floor). Its depth goes on to the
// fragments, which tell from it on which side of the surface they lie.
constexpr const char* kVertexPart = R"(
uniform vec4 uBend;  // x: sway at the tail, y: phase, z: the head's z, w: 1 / length; all 0: none
out vec4 vSea;       // x: the deep's share, y: the haze's share (both unclamped), z: depth, w: the caustics' weight
out vec4 vSeaAt;     // xy: where on the floor the caustics are, zw: where the view crosses the surface
vec3 swimBend(vec3 p) {
    float along = clamp((uBend.z - p.z) * uBend.w, 0.0, 1.0);
    p.x += uBend.x * along * along * sin(along * 4.0 - uBend.y);
    return p;
}
void seaVertex(vec3 world, float distance, vec3 normal) {
    float depth = uSea.x - world.y;  // below the surface when positive
    float eyeDepth = uEye.w;
    float low = min(depth, eyeDepth);
    float high = max(depth, eyeDepth);
    float under = high <= 0.0 ? 0.0 : (low >= 0.0 ? 1.0 : high / (high - low));  // the view's share under water
    vSea.x = max(depth, 0.0) * uSeaFade.x + distance * under * uSeaFade.y;
    vSea.y = (distance - uSeaFade.z) * uSeaFade.w * (1.0 - under);
    vSea.z = depth;
    vSea.w = uSeaLight.x * max(normal.y, 0.0);
    float rise = world.y - uEye.y;
    vSeaAt.xy = world.xz * 0.3;
    vSeaAt.zw = (uEye.xz + (world.xz - uEye.xz) * (eyeDepth / (abs(rise) < 1e-3 ? 1e-3 : rise))) * 0.15;
}
)";

constexpr const char* kFragmentPart = R"(
in vec4 vSea;
in vec4 vSeaAt;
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
vec3 seaColor(vec3 color) {
    float t = uSea.z;
    if (vSea.z > 0.0) color += vSea.w * seaNet(vSeaAt.xy, t);
    if (vSea.z * uEye.w < 0.0)  // the view crosses the surface
        color = mix(color, uSurfaceColor.rgb, uSurfaceColor.a) + uSeaLight.y * seaRipples(vSeaAt.zw, t * 0.8);
    color = mix(color, uDeepColor.rgb, clamp(vSea.x, 0.0, 1.0));
    return mix(color, uHazeColor.rgb, clamp(vSea.y, 0.0, 1.0));
}
)";

float inverse(float length) {
    return 1.0f / std::max(length, 1e-3f);
}

}  // namespace

const char* SeaShading::blockMembers() {
    return kBlockMembers;
}

std::string SeaShading::vertexPart() {
    return kVertexPart;
}

std::string SeaShading::fragmentPart() {
    return kFragmentPart;
}

SeaShading::Block SeaShading::of(const WaterSurface* surface, glm::vec3 eye, glm::vec3 sky, float time) {
    if (!surface) return {};
    const float height = surface->gameObject().transform.position().y;
    return {{height, 0.0f, time * surface->waveSpeed, 0.0f},
            {eye, height - eye.y},
            {inverse(surface->depthVisibility), inverse(surface->distanceVisibility), surface->hazeStart,
             inverse(surface->hazeEnd - surface->hazeStart)},
            surface->color,
            surface->deepColor,
            {sky, 0.0f},
            {surface->caustics, surface->ripples, 0.0f, 0.0f}};
}

glm::vec4 SeaShading::background(const WaterSurface* surface, glm::vec3 eye, glm::vec4 sky) {
    if (!surface || eye.y >= surface->gameObject().transform.position().y) return sky;
    return surface->deepColor;
}

}  // namespace fw
