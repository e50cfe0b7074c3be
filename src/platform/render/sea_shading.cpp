#include "platform/render/sea_shading.h"

#include <algorithm>

#include "platform/render/water_surface.h"

namespace fw {

namespace {

// Both stages read them; all 0 is no sea.
constexpr const char* kBlockMembers = R"(
    vec4 uSea;           // x: the surface's height, y: 1 when there is a sea, z: the waves' time
    vec4 uEye;           // w: how far the surface lies above the eye
    vec4 uSeaFade;       // x: 1 / depth visibility, y: 1 / distance visibility, z: haze start, w: 1 / haze length
    vec4 uSurfaceColor;  // a: how much the surface tints what is seen through it
    vec4 uDeepColor;
    vec4 uHazeColor;
    vec4 uSeaLight;      // x: caustics, y: ripples
)";

// How a piece shows the sea, chosen for each piece: SEA_WATERLINE (the piece reaches across the
// surface) works out per pixel on which side of the surface a point lies; otherwise the piece lies on
// one side, so the surface's tint and the fades are the same at every pixel of a triangle but for
// their small bends, and the vertex works them out; SEA_LIGHT adds the moving patterns (the floor's
// light, the glints of the surface seen through it) per pixel.
constexpr const char* kPatterns = R"(
#if defined(SEA_WATERLINE) || defined(SEA_LIGHT)
#define SEA_PATTERNS
#endif
)";

// A swimming model sways from side to side in a wave that runs from its head (no sway) to its tail
// (the most), about 0.6 of a wavelength along the body, as fish swim. Per vertex: how far a point
// fades into the deep and into the haze (from its depth and the length of water the view runs
// through), how strongly the floor's light falls on it, and where the view to it crosses the surface
// (exact on a level floor). `seaVertex` returns what the sea makes of the vertex's colour c, as
// c * w + rgb.
constexpr const char* kVertexPart = R"(
uniform vec4 uBend;  // x: sway at the tail, y: phase, z: the head's z, w: 1 / length; all 0: none
#ifdef SEA_PATTERNS
out vec4 vSeaAt;     // xy: where on the floor the caustics are, zw: where the view crosses the surface
#endif
#ifdef SEA_WATERLINE
out vec4 vSea;       // x: the deep's share, y: the haze's share (both unclamped), z: depth, w: the caustics' weight
#elif defined(SEA_LIGHT)
out vec2 vSeaLight;  // the weights of the caustics and of the ripples
#endif
vec3 swimBend(vec3 p) {
    float along = clamp((uBend.z - p.z) * uBend.w, 0.0, 1.0);
    p.x += uBend.x * along * along * sin(along * 4.0 - uBend.y);
    return p;
}
vec4 seaVertex(vec3 world, float distance, vec3 normal) {
    float depth = uSea.x - world.y;  // below the surface when positive
    float eyeDepth = uEye.w;
    float low = min(depth, eyeDepth);
    float high = max(depth, eyeDepth);
    float under = high <= 0.0 ? 0.0 : (low >= 0.0 ? 1.0 : high / (high - low));  // the view's share under water
    vec2 fades = vec2(max(depth, 0.0) * uSeaFade.x + distance * under * uSeaFade.y,
                      (distance - uSeaFade.z) * uSeaFade.w * (1.0 - under));
    float caustics = uSeaLight.x * max(normal.y, 0.0);
#ifdef SEA_PATTERNS
    float rise = world.y - uEye.y;
    vSeaAt.xy = world.xz * 0.3;
    vSeaAt.zw = (uEye.xz + (world.xz - uEye.xz) * (eyeDepth / (abs(rise) < 1e-3 ? 1e-3 : rise))) * 0.15;
#endif
#ifdef SEA_WATERLINE
    vSea = vec4(fades, depth, caustics);
    return vec4(0.0, 0.0, 0.0, 1.0);
#else
    bool across = depth * eyeDepth < 0.0;  // the view crosses the surface
    float tint = across ? uSurfaceColor.a : 0.0;
    vec2 f = clamp(fades, 0.0, 1.0);
    float clear = (1.0 - f.x) * (1.0 - f.y);
    float keep = (1.0 - tint) * clear;
#ifdef SEA_LIGHT
    vSeaLight = vec2(depth > 0.0 ? caustics * keep : 0.0, across ? uSeaLight.y * clear : 0.0);
#endif
    return vec4((uSurfaceColor.rgb * tint * (1.0 - f.x) + uDeepColor.rgb * f.x) * (1.0 - f.y) + uHazeColor.rgb * f.y,
                keep);
#endif
}
)";

constexpr const char* kFragmentPart = R"(
#ifdef SEA_PATTERNS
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
#endif
#ifdef SEA_WATERLINE
in vec4 vSea;
vec3 seaColor(vec3 color) {
    float t = uSea.z;
    if (vSea.z > 0.0) color += vSea.w * seaNet(vSeaAt.xy, t);
    if (vSea.z * uEye.w < 0.0)  // the view crosses the surface
        color = mix(color, uSurfaceColor.rgb, uSurfaceColor.a) + uSeaLight.y * seaRipples(vSeaAt.zw, t * 0.8);
    color = mix(color, uDeepColor.rgb, clamp(vSea.x, 0.0, 1.0));
    return mix(color, uHazeColor.rgb, clamp(vSea.y, 0.0, 1.0));
}
#elif defined(SEA_LIGHT)
in vec2 vSeaLight;
vec3 seaColor(vec3 color) {
    return color + vSeaLight.x * seaNet(vSeaAt.xy, uSea.z) + vSeaLight.y * seaRipples(vSeaAt.zw, uSea.z * 0.8);
}
#else
vec3 seaColor(vec3 color) {
    return color;
}
#endif
)";

float inverse(float length) {
    return 1.0f / std::max(length, 1e-3f);
}

}  // namespace

const char* SeaShading::blockMembers() {
    return kBlockMembers;
}

std::string SeaShading::vertexPart() {
    return std::string(kPatterns) + kVertexPart;
}

std::string SeaShading::fragmentPart() {
    return std::string(kPatterns) + kFragmentPart;
}

const char* SeaShading::defines(Mode mode) {
    switch (mode) {
        case Mode::Waterline: return "#define SEA_WATERLINE\n";
        case Mode::Light: return "#define SEA_LIGHT\n";
        case Mode::Plain: break;
    }
    return "";
}

namespace {

// The share of the view to a point at a depth (below the surface when positive) that runs under water,
// as seaVertex has it: it only grows with the depth.
float underShare(float depth, float eyeDepth) {
    const float low = std::min(depth, eyeDepth), high = std::max(depth, eyeDepth);
    return high <= 0.0f ? 0.0f : (low >= 0.0f ? 1.0f : high / (high - low));
}

// A little over 1, so what rounds differently in a shader is swallowed still.
constexpr float kSwallowed = 1.01f;

}  // namespace

SeaShading::Mode SeaShading::modeOf(const Block& frame, float lowest, float highest, float nearest) {
    if (frame.sea.y == 0.0f) return Mode::Plain;
    const float surface = frame.sea.x;
    if (lowest < surface && highest > surface) return Mode::Waterline;
    const bool under = highest <= surface;
    const bool eyeUnder = frame.eye.w > 0.0f;
    if (!under && under == eyeUnder) return Mode::Plain;
    // Where the deep swallows even the nearest, shallowest corner, seaVertex weighs the light's
    // patterns at 0 at every vertex: they would be worked out per pixel for nothing.
    const float shallowest = surface - highest;
    const float deep = std::max(shallowest, 0.0f) * frame.fade.x +
                       std::max(nearest, 0.0f) * underShare(shallowest, frame.eye.w) * frame.fade.y;
    return deep >= kSwallowed ? Mode::Plain : Mode::Light;
}

SeaShading::Block SeaShading::of(const WaterSurface* surface, glm::vec3 eye, glm::vec3 sky, float time) {
    if (!surface) return {};
    const float height = surface->gameObject().transform.position().y;
    return {{height, 1.0f, time * surface->waveSpeed, 0.0f},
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
