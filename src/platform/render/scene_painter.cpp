#include "platform/render/scene_painter.h"

#include <algorithm>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/chase_camera.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_mesh.h"
#include "platform/world/world.h"

namespace fw {

namespace {

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    float lit = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    fragColor = vec4(uColor.rgb * (uAmbient + uLightColor * lit), uColor.a);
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

glm::mat4 viewOf(const GameObject* eye) {
    if (!eye) return glm::lookAt(glm::vec3(0, 6, -14), glm::vec3(0, 0, 10), glm::vec3(0, 1, 0));
    const Transform& pose = eye->transform;
    return glm::lookAt(pose.position(), pose.position() + pose.forward(), pose.up());
}

struct Drawn {
    const MeshRenderer* renderer;
    glm::mat4 model;
    glm::vec4 color;
    float depth;
};

}  // namespace

ScenePainter::ScenePainter() : program_(kVertexShader, kFragmentShader) {}

ScenePainter::~ScenePainter() {
    for (auto& [name, gpu] : meshes_) {
        glDeleteBuffers(2, gpu.buffers);
        glDeleteVertexArrays(1, &gpu.vertexArray);
    }
}

const ScenePainter::GpuMesh& ScenePainter::mesh(const std::string& name) {
    auto found = meshes_.find(name);
    if (found != meshes_.end()) return found->second;
    const PrimitiveMesh shape = PrimitiveMesh::named(name);
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(2, gpu.buffers);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(shape.vertices.size() * sizeof(PrimitiveMesh::Vertex)),
                 shape.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(shape.indices.size() * sizeof(std::uint16_t)), shape.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PrimitiveMesh::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PrimitiveMesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PrimitiveMesh::Vertex, normal)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(shape.indices.size());
    return meshes_.emplace(name, gpu).first->second;
}

void ScenePainter::draw(const World& world, glm::ivec2 viewport) {
    const Camera* lens = nullptr;
    const GameObject* eye = viewpoint(world, lens);
    if (!lens) lens = &defaultLens;
    const Light* sun = world.findObjectOfType<Light>();
    const glm::vec3 lightDirection =
        sun ? sun->gameObject().transform.forward() : glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f));
    if (!sun) sun = &defaultSun;

    glViewport(0, 0, viewport.x, viewport.y);
    const glm::vec4 sky = lens->backgroundColor;
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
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
    for (const MeshRenderer* renderer : world.findObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        const glm::mat4 model = renderer->gameObject().transform.localToWorld();
        const glm::vec4 color = renderer->material ? renderer->material->color : glm::vec4(1.0f);
        const float depth = -(view * model[3]).z;
        (color.a < 1.0f ? seeThrough : opaque).push_back({renderer, model, color, depth});
    }
    std::sort(seeThrough.begin(), seeThrough.end(),
              [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });

    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform3fv(program_.uniform("uLightDirection"), 1, glm::value_ptr(lightDirection));
    const glm::vec3 lightColor = glm::vec3(sun->color) * sun->intensity;
    glUniform3fv(program_.uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    const glm::vec3 ambient(sun->ambientColor);
    glUniform3fv(program_.uniform("uAmbient"), 1, glm::value_ptr(ambient));
    const int modelUniform = program_.uniform("uModel");
    const int normalUniform = program_.uniform("uNormalMatrix");
    const int colorUniform = program_.uniform("uColor");

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const auto drawAll = [&](const std::vector<Drawn>& list) {
        for (const Drawn& drawn : list) {
            const GpuMesh& gpu = mesh(drawn.renderer->mesh);
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(drawn.model));
            glUniformMatrix4fv(modelUniform, 1, GL_FALSE, glm::value_ptr(drawn.model));
            glUniformMatrix3fv(normalUniform, 1, GL_FALSE, glm::value_ptr(normal));
            glUniform4fv(colorUniform, 1, glm::value_ptr(drawn.color));
            glBindVertexArray(gpu.vertexArray);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawAll(opaque);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawAll(seeThrough);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace fw
