/*
 * Gathers a frame's pieces on the CPU as one world-space mesh, then sends it to GL in one go. The
 * order is clear, then begin, adds and range for each run, then upload before drawing. Ranges
 * index the shared buffer, so they hold until the next clear.
 */
#include "platform/render/merged_pieces.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/gl_api.h"
#include "platform/render/model.h"
#include "platform/render/vertex_layout.h"

namespace fw {

MergedPieces::MergedPieces() {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(3, buffers_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    VertexLayout::describe();
    // An attribute keeps the buffer bound when its pointer is set, so the tint buffer must be
    // bound before the pointer call.
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[2]);
    glEnableVertexAttribArray(VertexLayout::kTint);
    glVertexAttribPointer(VertexLayout::kTint, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

MergedPieces::~MergedPieces() {
    glDeleteBuffers(3, buffers_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void MergedPieces::clear() {
    vertices_.clear();
    tints_.clear();
    indices_.clear();
    rangeStart_ = 0;
}

void MergedPieces::begin() {
    rangeStart_ = indices_.size();
}

void MergedPieces::add(const MeshPrimitive& piece, const glm::mat4& model, glm::vec4 tint) {
    // Taken before the append: after a first piece of 8 vertices the base is 8, and the next
    // piece's index 2 becomes 10.
    const auto base = static_cast<std::uint32_t>(vertices_.size() / VertexLayout::kFloats);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    VertexLayout::append(piece, model, glm::inverseTranspose(glm::mat3(model)), vertices_);
    tints_.insert(tints_.end(), piece.positions.size(), tint);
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
    // The index buffer needs no bind, as the vertex array remembers it.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[2]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tints_.size() * sizeof(glm::vec4)), tints_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
}

}  // namespace fw
