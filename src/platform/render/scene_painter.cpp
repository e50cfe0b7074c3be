#include "platform/render/scene_painter.h"

#include <algorithm>
#include <cmath>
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
#include "platform/render/wake.h"
#include "platform/render/water_surface.h"
#include "platform/world/world.h"

namespace fw {

namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vec4 world = uModel * vec4(swimBend(aPosition), 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
    seaVertex(vWorld, gl_Position.w);
}
)";

constexpr const char* kFragmentShader = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGlow;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(vNormal);
    float lit = max(dot(normal, -uLightDirection), 0.0);
    vec4 surface = uColor * texture(uTexture, vUv);
    fragColor = vec4(seaColor(surface.rgb * (uAmbient + uLightColor * lit) + uGlow, normal, vWorld), surface.a);
}
)";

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

glm::mat4 viewOf(const GameObject* eye) {
    if (!eye) return glm::lookAt(kDefaultEye, glm::vec3(0, 0, 10), glm::vec3(0, 1, 0));
    const Transform& pose = eye->transform;
    return glm::lookAt(pose.position(), pose.position() + pose.forward(), pose.up());
}

struct Drawn {
    const MeshPrimitive* piece;  // null: the built-in primitive named by mesh
    std::string_view mesh;
    glm::mat4 model;
    glm::vec4 color;
    const GlTexture* texture;
    float depth;
    glm::vec3 glow{0.0f};
    glm::vec4 bend{0.0f};  // see SeaShading::setBend
};

// A swimming model's sway over its length, for the vertex shader.
glm::vec4 bendOf(const MeshRenderer& renderer) {
    if (renderer.swim.x == 0.0f || !renderer.model) return glm::vec4(0.0f);
    const float length = std::max(renderer.model->size().z, 1e-3f);
    return {renderer.swim.x, renderer.swim.y, renderer.model->boundsMax.z, 1.0f / length};
}

constexpr int kDroplets = 14;
const glm::vec4 kDropletColor{0.85f, 0.93f, 1.0f, 0.75f};

// A playing particle effect is drawn as droplets thrown up around its object and falling back, each
// on its own cycle of game time, so a paused game holds its splashes still.
template <class Add>
void addDroplets(const ParticleSystem& effect, float time, const glm::mat4& view, const Add& add) {
    const glm::vec3 origin = effect.gameObject().transform.position();
    for (int i = 0; i < kDroplets; ++i) {
        const float phase = glm::fract(time * 1.2f + static_cast<float>(i) / kDroplets);
        const float angle = static_cast<float>(i) * 2.4f;
        const glm::vec3 offset{std::cos(angle) * 0.9f * phase, 2.2f * phase * (1.0f - phase),
                               std::sin(angle) * 0.9f * phase};
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), origin + offset),
                                           glm::vec3(0.22f * (1.0f - 0.7f * phase)));
        add({nullptr, "bead", model, kDropletColor, nullptr, -(view * model[3]).z});
    }
}

}  // namespace

ScenePainter::ScenePainter(TextureFiles& textures)
    : textures_(textures),
      program_(SeaShading::vertexShader(kVertexShader).c_str(),
               SeaShading::fragmentShader(kFragmentShader).c_str()),
      sea_(program_),
      white_(GlTexture::white()) {}

ScenePainter::~ScenePainter() {
    const auto release = [](GpuMesh& gpu) {
        glDeleteBuffers(2, gpu.buffers);
        glDeleteVertexArrays(1, &gpu.vertexArray);
    };
    for (auto& [name, gpu] : primitives_) release(gpu);
    for (auto& [piece, gpu] : pieces_) release(gpu);
}

// Positions, normals and texture coordinates interleaved; pieces without coordinates get zeros.
ScenePainter::GpuMesh ScenePainter::upload(const MeshPrimitive& piece) {
    std::vector<float> vertices;
    vertices.reserve(piece.positions.size() * 8);
    for (std::size_t i = 0; i < piece.positions.size(); ++i) {
        const glm::vec3 normal = i < piece.normals.size() ? piece.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < piece.uvs.size() ? piece.uvs[i] : glm::vec2(0.0f);
        vertices.insert(vertices.end(), {piece.positions[i].x, piece.positions[i].y, piece.positions[i].z,
                                         normal.x, normal.y, normal.z, uv.x, uv.y});
    }
    GpuMesh gpu;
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
    const auto stride = static_cast<GLsizei>(8 * sizeof(float));
    for (GLuint attribute : {0u, 1u, 2u}) glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(piece.indices.size());
    return gpu;
}

const ScenePainter::GpuMesh& ScenePainter::primitive(const std::string& name) {
    auto found = primitives_.find(name);
    if (found == primitives_.end())
        found = primitives_.emplace(name, upload(PrimitiveMesh::named(name))).first;
    return found->second;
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
    viewProjection_ =
        mirror *
        glm::perspective(glm::radians(lens->fieldOfView), aspect, lens->nearClipPlane, lens->farClipPlane) *
        view;

    std::vector<Drawn> opaque;
    std::vector<Drawn> seeThrough;
    const auto add = [&](const Drawn& drawn) {
        (drawn.color.a < 1.0f ? seeThrough : opaque).push_back(drawn);
    };
    for (const MeshRenderer* renderer : world.findObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        const glm::mat4 model = renderer->gameObject().transform.localToWorld();
        const float depth = -(view * model[3]).z;
        const Material* material = renderer->material;
        if (!renderer->model) {
            add({nullptr, renderer->mesh, model, material ? material->color : glm::vec4(1.0f),
                 material ? textures_.get(material->texture) : nullptr, depth, renderer->glow});
            continue;
        }
        for (const MeshPrimitive& piece : renderer->model->primitives)
            add({&piece,
                 {},
                 model,
                 surfaceColor(piece, material),
                 piece.uvs.empty() ? nullptr : textures_.get(surfaceTexture(piece, material)),
                 depth,
                 renderer->glow,
                 bendOf(*renderer)});
    }
    for (const ParticleSystem* effect : world.findObjectsOfType<ParticleSystem>())
        if (effect->isPlaying()) addDroplets(*effect, world.time().time(), view, add);
    const auto addSphere = [&](const EffectSphere& sphere) {
        const glm::mat4 model = glm::scale(
            glm::translate(glm::mat4(1.0f), sphere.centre) * glm::mat4_cast(sphere.rotation), sphere.size);
        add({nullptr, "bead", model, sphere.color, nullptr, -(view * model[3]).z});
    };
    for (const Bubbles* bubbles : world.findObjectsOfType<Bubbles>())
        if (bubbles->enabled()) bubbles->forEachBubble(world.time().time(), addSphere);
    for (const Wake* wake : world.findObjectsOfType<Wake>())
        if (wake->enabled()) wake->forEachPatch(world.time().time(), addSphere);
    std::sort(seeThrough.begin(), seeThrough.end(),
              [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });

    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform3fv(program_.uniform("uLightDirection"), 1, glm::value_ptr(lightDirection));
    const glm::vec3 lightColor = glm::vec3(sun->color) * sun->intensity;
    glUniform3fv(program_.uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    const glm::vec3 ambient(sun->ambientColor);
    glUniform3fv(program_.uniform("uAmbient"), 1, glm::value_ptr(ambient));
    sea_.set(water, eyePosition, glm::vec3(lens->backgroundColor), world.time().time());
    const int modelUniform = program_.uniform("uModel");
    const int normalUniform = program_.uniform("uNormalMatrix");
    const int colorUniform = program_.uniform("uColor");
    const int glowUniform = program_.uniform("uGlow");

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    const auto drawAll = [&](const std::vector<Drawn>& list) {
        for (const Drawn& drawn : list) {
            const GpuMesh& gpu = drawn.piece ? piece(*drawn.piece) : primitive(std::string(drawn.mesh));
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(drawn.model));
            glUniformMatrix4fv(modelUniform, 1, GL_FALSE, glm::value_ptr(drawn.model));
            glUniformMatrix3fv(normalUniform, 1, GL_FALSE, glm::value_ptr(normal));
            glUniform4fv(colorUniform, 1, glm::value_ptr(drawn.color));
            glUniform3fv(glowUniform, 1, glm::value_ptr(drawn.glow));
            sea_.setBend(drawn.bend);
            glBindTexture(GL_TEXTURE_2D, (drawn.texture ? *drawn.texture : white_).name());
            glBindVertexArray(gpu.vertexArray);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        }
    };
    glDisable(GL_BLEND);
    drawAll(opaque);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawAll(seeThrough);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace fw
