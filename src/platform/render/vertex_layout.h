#pragma once

#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace fw {

struct MeshPrimitive;

// How the scene's vertices lie in a GL buffer: position, normal and texture coordinates interleaved,
// eight floats a vertex, at attribute locations 0, 1 and 2.
class VertexLayout {
public:
    static constexpr int kFloats = 8;
    // The attribute location of a merged piece's colour, from a buffer of its own (see MergedPieces).
    static constexpr unsigned kTint = 3;

    // Appends a piece's vertices, moved by a matrix (normals by its normal matrix); pieces without
    // normals point up, pieces without coordinates get zeros.
    static void append(const MeshPrimitive& piece, const glm::mat4& model, const glm::mat3& normalMatrix,
                       std::vector<float>& out);
    // Points the bound vertex array's attributes into the bound array buffer.
    static void describe();
};

}  // namespace fw
