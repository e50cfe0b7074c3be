#include "platform/render/merged_pieces.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/gl_api.h"
#include "platform/render/model.h"
#include "platform/render/vertex_layout.h"

namespace fw {

MergedPieces::MergedPieces() {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(2, buffers_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    VertexLayout::describe();
    glBindVertexArray(0);
}

MergedPieces::~MergedPieces() {
    glDeleteBuffers(2, buffers_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void MergedPieces::clear() {
    vertices_.clear();
    indices_.clear();
    rangeStart_ = 0;
}

void MergedPieces::begin() {
    rangeStart_ = indices_.size();
}

void MergedPieces::add(const MeshPrimitive& piece, const glm::mat4& model) {
    const auto base = static_cast<std::uint32_t>(vertices_.size() / VertexLayout::kFloats);
    VertexLayout::append(piece, model, glm::inverseTranspose(glm::mat3(model)), vertices_);
    for (const std::uint32_t index : piece.indices) indices_.push_back(base + index);
}

MergedPieces::Range MergedPieces::range() const {
    return {rangeStart_, static_cast<int>(indices_.size() - rangeStart_)};
}

void MergedPieces::upload() {
    if (indices_.empty()) return;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

}  // namespace fw
