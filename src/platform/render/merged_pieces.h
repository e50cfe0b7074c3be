#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace fw {

struct MeshPrimitive;

// One frame's pieces that are drawn together: many copies of one small mesh (a splash's droplets,
// bubbles fading as they rise) cost a software rasteriser a draw call each, so their vertices are
// moved into the world here, each with its piece's colour as the tint at VertexLayout::kTint, and
// drawn from one buffer with one call. Filled, uploaded once, then drawn from. Needs a current GL
// context.
class MergedPieces {
public:
    // Where a run of pieces lies in the index buffer.
    struct Range {
        std::size_t firstIndex = 0;
        int indexCount = 0;
    };

    MergedPieces();
    ~MergedPieces();
    MergedPieces(const MergedPieces&) = delete;
    MergedPieces& operator=(const MergedPieces&) = delete;

    void clear();
    // Adds a piece in world space; consecutive adds form one range, until the next begin.
    void begin();
    void add(const MeshPrimitive& piece, const glm::mat4& model, glm::vec4 tint);
    Range range() const;
    // Sends what was added to GL, once all of the frame's pieces are in.
    void upload();
    unsigned vertexArray() const { return vertexArray_; }

private:
    std::vector<float> vertices_;
    std::vector<glm::vec4> tints_;  // one per vertex
    std::vector<std::uint32_t> indices_;
    std::size_t rangeStart_ = 0;
    unsigned vertexArray_ = 0;
    unsigned buffers_[3] = {0, 0, 0};  // vertices, indices, tints
};

}  // namespace fw
