#pragma once

namespace fw {

// What a frame asked of GL: draw calls and the triangles they drew.
struct DrawCounts {
    int drawCalls = 0;
    long triangles = 0;

    void add(long drawnTriangles) {
        ++drawCalls;
        triangles += drawnTriangles;
    }
    DrawCounts& operator+=(const DrawCounts& other) {
        drawCalls += other.drawCalls;
        triangles += other.triangles;
        return *this;
    }
};

}  // namespace fw
