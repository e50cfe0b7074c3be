#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

namespace fw {

struct MeshPrimitive;

// One frame's pieces that are drawn together: many copies of one small mesh in one surface (a
// splash's droplets) cost a software rasteriser a draw call each, so their vertices are moved into
// the world here and drawn from one buffer with one call. Filled, uploaded once, then drawn from.
// Needs a current GL context.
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
    void add(const MeshPrimitive& piece, const glm::mat4& model);
    Range range() const;
    // Sends what was added to GL, once all of the frame's pieces are in.
    void upload();
    unsigned vertexArray() const { return vertexArray_; }

private:
    std::vector<float> vertices_;
    std::vector<std::uint32_t> indices_;
    std::size_t rangeStart_ = 0;
    unsigned vertexArray_ = 0;
    unsigned buffers_[2] = {0, 0};
};

}  // namespace fw
