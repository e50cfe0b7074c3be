#include "platform/render/scene_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/chase_camera.h"
#include "platform/render/bubbles.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/sea_shading.h"
#include "platform/render/texture_files.h"
#include "platform/render/vertex_layout.h"
#include "platform/render/view_frustum.h"
#include "platform/render/wake.h"
#include "platform/render/water_surface.h"
#include "platform/world/world.h"

namespace fw {

namespace {

// What every scene shader of a frame reads from one buffer, bound at ScenePainter::kFrameBinding: the
// view, the light and the sea.
std::string frameBlock() {
    return std::string(R"(precision highp float;
layout(std140) uniform Frame {
    mat4 uViewProjection;
    vec3 uLightDirection;
    vec3 uLightColor;
    vec3 uAmbient;)") +
           SeaShading::blockMembers() + "};\n";
}

// The Frame block as the buffer holds it (std140: each vec3 takes the room of a vec4).
struct FrameBlock {
    glm::mat4 viewProjection;
    glm::vec4 lightDirection;
    glm::vec4 lightColor;
    glm::vec4 ambient;
    SeaShading::Block sea;
};

// Light is worked out per vertex: the models are flat-shaded (each face has its own vertices), so a
// face's light is the same at every pixel, and a software rasteriser pays for each pixel's shading.
// TEXTURED samples the piece's texture, which the light then multiplies; without it the surface is its
// colour alone, which spares a software rasteriser a texture read on every pixel of the many pieces
// that have none.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTint;  // a merged piece's colour; white (the constant) elsewhere
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uGlow;
out vec3 vColor;  // lit, the glow added, and the sea's tint and fades; textured: all but the lit colour
flat out float vAlpha;  // one piece's: the same at every corner of a face
#ifdef TEXTURED
out vec3 vLight;  // what the texture's colour is multiplied by
out vec2 vUv;
#endif
void main() {
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vec4 color = uColor * aTint;
    vAlpha = color.a;
    vec3 light = color.rgb * (uAmbient + uLightColor * max(dot(normal, -uLightDirection), 0.0));
    vec4 world = uModel * vec4(swimBend(aPosition), 1.0);
    gl_Position = uViewProjection * world;
    vec4 sea = seaVertex(world.xyz, gl_Position.w, normal);
#ifdef TEXTURED
    vLight = light * sea.w;
    vUv = aUv;
    vColor = uGlow * sea.w + sea.rgb;
#else
    vColor = (light + uGlow) * sea.w + sea.rgb;
#endif
}
)";

constexpr const char* kFragmentShader = R"(
in vec3 vColor;
flat in float vAlpha;
#ifdef TEXTURED
in vec3 vLight;
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    fragColor = vec4(seaColor(vColor + vLight * texel.rgb), vAlpha * texel.a);
#else
    fragColor = vec4(seaColor(vColor), vAlpha);
#endif
}
)";

// The sea's functions go between the frame's block and the stage's own code.
std::string shaderSource(const std::string& defines, const std::string& sea, const char* body) {
    return "#version 300 es\n" + defines + frameBlock() + sea + body;
}

constexpr const char* kTextured = "#define TEXTURED\n";

const Camera defaultLens;
const Light defaultSun;

// Where the view is taken from: the camera's object, else the chase camera's, else none.
const GameObject* viewpoint(const World& world, const Camera*& lens) {
    lens = world.findObjectOfType<Camera>();
    if (lens) return &lens->gameObject();
    const ChaseCamera* chase = world.findObjectOfType<ChaseCamera>();
    return chase ? &chase->gameObject() : nullptr;
}

const glm::vec3 kDefaultEye{0, 6, -14};
constexpr float kNoReach = -std::numeric_limits<float>::infinity();

glm::mat4 viewOf(const GameObject* eye) {
    if (!eye) return glm::lookAt(kDefaultEye, glm::vec3(0, 0, 10), glm::vec3(0, 1, 0));
    const Transform& pose = eye->transform;
    return glm::lookAt(pose.position(), pose.position() + pose.forward(), pose.up());
}

// A swimming model's sway over its length, for the vertex shader's uBend.
glm::vec4 bendOf(const MeshRenderer& renderer, const ModelShape& shape) {
    if (renderer.swim.x == 0.0f) return glm::vec4(0.0f);
    const float length = std::max(shape.size().z, 1e-3f);
    return {renderer.swim.x, renderer.swim.y, shape.boundsMax.z, 1.0f / length};
}

constexpr int kDroplets = 14;
const glm::vec4 kDropletColor{0.85f, 0.93f, 1.0f, 0.75f};

// A playing particle effect is drawn as droplets thrown up around its object and falling back, each
// on its own cycle of game time, so a paused game holds its splashes still.
template <class Add>
void addDroplets(const ParticleSystem& effect, float time, const Add& add) {
    const glm::vec3 origin = effect.gameObject().transform.position();
    for (int i = 0; i < kDroplets; ++i) {
        const float phase = glm::fract(time * 1.2f + static_cast<float>(i) / kDroplets);
        const float angle = static_cast<float>(i) * 2.4f;
        const glm::vec3 offset{std::cos(angle) * 0.9f * phase, 2.2f * phase * (1.0f - phase),
                               std::sin(angle) * 0.9f * phase};
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), origin + offset),
                                           glm::vec3(0.22f * (1.0f - 0.7f * phase)));
        add(model, kDropletColor);
    }
}

}  // namespace

ScenePainter::Shading::Shading(const std::string& defines)
    : program(shaderSource(defines, SeaShading::vertexPart(), kVertexShader).c_str(),
              shaderSource(defines, SeaShading::fragmentPart(), kFragmentShader).c_str()),
      model(program.uniform("uModel")),
      normal(program.uniform("uNormalMatrix")),
      color(program.uniform("uColor")),
      glow(program.uniform("uGlow")),
      bend(program.uniform("uBend")) {
    program.bindBlock("Frame", kFrameBinding);
}

ScenePainter::ScenePainter(TextureFiles& textures)
    : textures_(textures),
      shadings_{Shading(SeaShading::defines(SeaShading::Mode::Waterline)),
                Shading(SeaShading::defines(SeaShading::Mode::Light)),
                Shading(SeaShading::defines(SeaShading::Mode::Plain)),
                Shading(kTextured + std::string(SeaShading::defines(SeaShading::Mode::Waterline))),
                Shading(kTextured + std::string(SeaShading::defines(SeaShading::Mode::Light))),
                Shading(kTextured + std::string(SeaShading::defines(SeaShading::Mode::Plain)))} {
    glGenBuffers(1, &frameBuffer_);
    glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

ScenePainter::~ScenePainter() {
    const auto release = [](GpuMesh& gpu) {
        glDeleteBuffers(2, gpu.buffers);
        glDeleteVertexArrays(1, &gpu.vertexArray);
    };
    for (auto& [name, primitive] : primitives_) release(primitive.gpu);
    for (auto& [piece, gpu] : pieces_) release(gpu);
    glDeleteBuffers(1, &frameBuffer_);
}

ScenePainter::GpuMesh ScenePainter::upload(const MeshPrimitive& piece) {
    std::vector<float> vertices;
    VertexLayout::append(piece, glm::mat4(1.0f), glm::mat3(1.0f), vertices);
    GpuMesh gpu;
    gpu.source = &piece;
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(2, gpu.buffers);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(piece.indices.size() * sizeof(std::uint32_t)), piece.indices.data(),
                 GL_STATIC_DRAW);
    VertexLayout::describe();
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(piece.indices.size());
    if (!piece.positions.empty()) gpu.boundsMin = gpu.boundsMax = piece.positions.front();
    for (const glm::vec3& position : piece.positions) {
        gpu.boundsMin = glm::min(gpu.boundsMin, position);
        gpu.boundsMax = glm::max(gpu.boundsMax, position);
    }
    return gpu;
}

// A built-in shape is made once and kept with its buffers, which are drawn from it.
const ScenePainter::GpuMesh& ScenePainter::primitive(std::string_view name) {
    auto found = primitives_.find(name);
    if (found == primitives_.end()) {
        found = primitives_.emplace(std::string(name), Primitive{PrimitiveMesh::named(name), {}}).first;
        found->second.gpu = upload(found->second.mesh);
    }
    return found->second.gpu;
}

// Models live for the whole run (the content library owns them), so their pieces key the cache.
const ScenePainter::GpuMesh& ScenePainter::piece(const MeshPrimitive& piece) {
    auto found = pieces_.find(&piece);
    if (found == pieces_.end()) found = pieces_.emplace(&piece, upload(piece)).first;
    return found->second;
}

void ScenePainter::draw(World& world, glm::ivec2 viewport) {
    const Camera* lens = nullptr;
    const GameObject* eye = viewpoint(world, lens);
    if (!lens) lens = &defaultLens;
    const Light* sun = world.findObjectOfType<Light>();
    const glm::vec3 lightDirection =
        sun ? sun->gameObject().transform.forward() : glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f));
    if (!sun) sun = &defaultSun;

    const WaterSurface* water = world.findObjectOfType<WaterSurface>();
    if (water && !water->enabled()) water = nullptr;
    const glm::vec3 eyePosition = eye ? eye->transform.position() : kDefaultEye;

    glViewport(0, 0, viewport.x, viewport.y);
    const glm::vec4 sky = SeaShading::background(water, eyePosition, lens->backgroundColor);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    // A clear writes depth only while depth writes are on, and the UI pass of the frame before left
    // them off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float aspect =
        viewport.y > 0 ? static_cast<float>(viewport.x) / static_cast<float>(viewport.y) : 1.0f;
    // The scene is left-handed (+X right, +Y up, +Z ahead); mirroring X keeps it so on screen.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    const glm::mat4 view = viewOf(eye);
    viewProjection_ = mirror * lens->projection(aspect) * view;

    const FrameBlock frame{viewProjection_, glm::vec4(lightDirection, 0.0f),
                           glm::vec4(glm::vec3(sun->color) * sun->intensity, 0.0f),
                           glm::vec4(glm::vec3(sun->ambientColor), 0.0f),
                           SeaShading::of(water, eyePosition, glm::vec3(lens->backgroundColor), world.time().time())};
    collect(world, view, frame.sea);
    merged_.clear();
    plan(opaque_, opaqueDraws_);
    plan(seeThrough_, seeThroughDraws_);
    merged_.upload();

    glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof frame, &frame);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameBuffer_);

    glEnable(GL_DEPTH_TEST);
    // The mirror turns the models' counter-clockwise fronts clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    // Pieces drawn on their own take their colour from uColor alone.
    glVertexAttrib4f(VertexLayout::kTint, 1.0f, 1.0f, 1.0f, 1.0f);
    counts_ = {};
    glDisable(GL_BLEND);
    drawAll(opaqueDraws_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawAll(seeThroughDraws_);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

namespace {

// Calls a visitor with each corner of a box under a matrix.
template <class Visit>
void forEachCorner(const glm::mat4& transform, glm::vec3 boxMin, glm::vec3 boxMax, const Visit& visit) {
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{corner & 1 ? boxMax.x : boxMin.x, corner & 2 ? boxMax.y : boxMin.y,
                              corner & 4 ? boxMax.z : boxMin.z};
        visit(glm::vec3(transform * glm::vec4(local, 1.0f)));
    }
}

// How far along the view the nearest and the farthest corner of a piece's box lie.
struct Reach {
    float nearest = std::numeric_limits<float>::infinity();
    float farthest = -std::numeric_limits<float>::infinity();
};

Reach reachOf(const glm::mat4& toView, glm::vec3 boxMin, glm::vec3 boxMax) {
    Reach reach;
    forEachCorner(toView, boxMin, boxMax, [&](glm::vec3 corner) {
        reach.nearest = std::min(reach.nearest, -corner.z);
        reach.farthest = std::max(reach.farthest, -corner.z);
    });
    return reach;
}

// How a piece shows the sea, from the heights its box spans in the world (a swim sways it sideways
// only) and how near it comes.
SeaShading::Mode seaModeOf(const SeaShading::Block& sea, const glm::mat4& model, glm::vec3 boxMin, glm::vec3 boxMax,
                           float nearest) {
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -lowest;
    forEachCorner(model, boxMin, boxMax, [&](glm::vec3 corner) {
        lowest = std::min(lowest, corner.y);
        highest = std::max(highest, corner.y);
    });
    return SeaShading::modeOf(sea, lowest, highest, nearest);
}

}  // namespace

// What this frame shows, each piece once. Opaque pieces go nearest first, by the farthest reach of
// each piece's model: a surface drawn first hides the pixels behind it before they are shaded, and
// the seabed, which lies behind everything standing on it, goes after them, all its bands together
// (a model's pieces also share their per-draw uniforms). See-through pieces go farthest first, by
// their object's place, each blending over what lies behind it. A piece wholly out of view is left out.
void ScenePainter::collect(World& world, const glm::mat4& view, const SeaShading::Block& sea) {
    opaque_.clear();
    seeThrough_.clear();
    const ViewFrustum frustum(viewProjection_);
    // `reach` is how far the piece's whole model reaches along the view (none for a built-in shape).
    const auto add = [&](const GpuMesh& gpu, const glm::mat4& model, glm::vec4 color, const GlTexture* texture,
                         glm::vec3 glow, glm::vec4 bend, bool closed, float modelReach, int part) {
        if (!frustum.mayShow(model, gpu.boundsMin, gpu.boundsMax)) return;
        const Reach reach = reachOf(view * model, gpu.boundsMin, gpu.boundsMax);
        const SeaShading::Mode mode = seaModeOf(sea, model, gpu.boundsMin, gpu.boundsMax, reach.nearest);
        if (color.a < 1.0f)
            seeThrough_.push_back({&gpu, model, color, texture, -(view * model[3]).z, part, glow, bend, mode, false});
        else
            opaque_.push_back(
                {&gpu, model, color, texture, std::max(reach.farthest, modelReach), part, glow, bend, mode, closed});
    };
    for (const MeshRenderer* renderer : world.findObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        const glm::mat4 model = renderer->gameObject().transform.localToWorld();
        const Material* material = renderer->material;
        if (!renderer->model) {
            add(primitive(renderer->mesh), model, material ? material->color : glm::vec4(1.0f),
                material ? textures_.get(material->texture) : nullptr, renderer->glow, glm::vec4(0.0f), false,
                kNoReach, 0);
            continue;
        }
        const ModelShape& shape =
            renderer->model->shape([&](const std::string& fault) { world.log().error(fault); });
        const glm::vec4 bend = bendOf(*renderer, shape);
        const float modelReach = reachOf(view * model, shape.boundsMin, shape.boundsMax).farthest;
        const std::vector<MeshPrimitive>& parts = shape.primitives;
        for (std::size_t i = 0; i < parts.size(); ++i)
            add(piece(parts[i]), model, surfaceColor(parts[i], material),
                parts[i].uvs.empty() ? nullptr : textures_.get(surfaceTexture(parts[i], material)), renderer->glow,
                bend, true, modelReach, static_cast<int>(i));
    }
    // Droplets, bubbles and wake patches are beads: few-faced, see-through and small enough to merge.
    const GpuMesh& bead = primitive("bead");
    const auto addBead = [&](const glm::mat4& model, glm::vec4 color) {
        add(bead, model, color, nullptr, glm::vec3(0.0f), glm::vec4(0.0f), false, kNoReach, 0);
    };
    const float time = world.time().time();
    for (const ParticleSystem* effect : world.findObjectsOfType<ParticleSystem>())
        if (effect->isPlaying()) addDroplets(*effect, time, addBead);
    const auto addSphere = [&](const EffectSphere& sphere) {
        addBead(glm::scale(glm::translate(glm::mat4(1.0f), sphere.centre) * glm::mat4_cast(sphere.rotation),
                           sphere.size),
                sphere.color);
    };
    for (const Bubbles* bubbles : world.findObjectsOfType<Bubbles>())
        if (bubbles->enabled()) bubbles->forEachBubble(time, addSphere);
    for (const Wake* wake : world.findObjectsOfType<Wake>())
        if (wake->enabled()) wake->forEachPatch(time, addSphere);
    // Stable: see-through pieces at one depth keep the order they were found in.
    // Copies of one model at one depth (the reef walls either side) go piece by piece, so their like
    // pieces make runs.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Drawn& a, const Drawn& b) {
        return a.depth < b.depth || (a.depth == b.depth && a.part < b.part);
    });
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                     [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });
}

namespace {

// Small enough that moving its vertices into the world costs less than a draw call of its own.
constexpr std::size_t kMergedVertices = 512;
const glm::mat4 kWorld{1.0f};

}  // namespace

// Runs of one small mesh (a splash's droplets, bubbles, a wake's patches) become one draw from the
// merged pieces, each piece in its own colour; everything else is drawn on its own. A run whose pieces
// show the sea in different modes is drawn in the one that works it all out per pixel. A swaying
// piece bends in its own space, so it is never merged into the world. The order of the pieces stays
// as it was.
void ScenePainter::plan(const std::vector<Drawn>& list, std::vector<Draw>& draws) {
    draws.clear();
    const auto sameRun = [](const Drawn& a, const Drawn& b) {
        return a.gpu == b.gpu && a.texture == b.texture && a.glow == b.glow && a.bend == glm::vec4(0.0f) &&
               b.bend == glm::vec4(0.0f) && a.gpu->source->positions.size() <= kMergedVertices;
    };
    for (std::size_t first = 0; first < list.size();) {
        std::size_t end = first + 1;
        while (end < list.size() && sameRun(list[first], list[end])) ++end;
        const Drawn& lead = list[first];
        if (end - first == 1) {
            draws.push_back({&lead, lead.model, lead.color, lead.sea, lead.gpu->vertexArray, 0, lead.gpu->indexCount});
        } else {
            merged_.begin();
            SeaShading::Mode sea = lead.sea;
            for (std::size_t i = first; i < end; ++i) {
                merged_.add(*list[i].gpu->source, list[i].model, list[i].color);
                if (list[i].sea != sea) sea = SeaShading::Mode::Waterline;
            }
            const MergedPieces::Range range = merged_.range();
            draws.push_back({&lead, kWorld, glm::vec4(1.0f), sea, merged_.vertexArray(), range.firstIndex,
                             range.indexCount});
        }
        first = end;
    }
}

// Uniforms, texture and vertex array are set only where they differ from what they hold.
void ScenePainter::drawAll(const std::vector<Draw>& draws) {
    const Shading* inUse = nullptr;
    bool culling = false;
    unsigned texture = 0;
    unsigned vertexArray = 0;
    for (const Draw& draw : draws) {
        const Drawn& surface = *draw.surface;
        Shading& shading = shadings_[(surface.texture ? kModes : 0) + static_cast<std::size_t>(draw.sea)];
        if (inUse != &shading) (inUse = &shading)->program.use();
        if (surface.closed != culling) (culling = surface.closed) ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        if (shading.heldModel != draw.model) {
            shading.heldModel = draw.model;
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(draw.model));
            glUniformMatrix4fv(shading.model, 1, GL_FALSE, glm::value_ptr(draw.model));
            glUniformMatrix3fv(shading.normal, 1, GL_FALSE, glm::value_ptr(normal));
        }
        if (shading.heldColor != draw.color)
            glUniform4fv(shading.color, 1, glm::value_ptr(shading.heldColor = draw.color));
        if (shading.heldGlow != surface.glow)
            glUniform3fv(shading.glow, 1, glm::value_ptr(shading.heldGlow = surface.glow));
        if (shading.heldBend != surface.bend)
            glUniform4fv(shading.bend, 1, glm::value_ptr(shading.heldBend = surface.bend));
        if (surface.texture && surface.texture->name() != texture)
            glBindTexture(GL_TEXTURE_2D, texture = surface.texture->name());
        if (draw.vertexArray != vertexArray) glBindVertexArray(vertexArray = draw.vertexArray);
        glDrawElements(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(draw.firstIndex * sizeof(std::uint32_t)));
        counts_.add(draw.indexCount / 3);
    }
}

}  // namespace fw
