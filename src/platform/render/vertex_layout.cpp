/*
 * Flattens mesh pieces into one interleaved float list and tells GL how to read it back; the order
 * written by append and the offsets set in describe must change together.
 */
#include "platform/render/vertex_layout.h"

#include "platform/render/gl_api.h"
#include "platform/render/model.h"

namespace fw {

void VertexLayout::append(const MeshPrimitive& piece, const glm::mat4& model, const glm::mat3& normalMatrix,
                          std::vector<float>& out) {
    out.reserve(out.size() + piece.positions.size() * kFloats);
    for (std::size_t i = 0; i < piece.positions.size(); ++i) {
        // The w of 1 lets the matrix's translation move the position; the 3x3 normal matrix
        // carries none.
        const glm::vec3 position = glm::vec3(model * glm::vec4(piece.positions[i], 1.0f));
        const glm::vec3 normal = normalMatrix * (i < piece.normals.size() ? piece.normals[i] : glm::vec3(0, 1, 0));
        const glm::vec2 uv = i < piece.uvs.size() ? piece.uvs[i] : glm::vec2(0.0f);
        out.insert(out.end(), {position.x, position.y, position.z, normal.x, normal.y, normal.z, uv.x, uv.y});
    }
}

void VertexLayout::describe() {
    const auto stride = static_cast<GLsizei>(kFloats * sizeof(float));
    for (GLuint attribute : {0u, 1u, 2u}) glEnableVertexAttribArray(attribute);
    // With an array buffer bound, the last argument is a byte offset: 0, 12 and 24 within a stride
    // of 32.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
}

}  // namespace fw
