#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/render/primitive_mesh.h"

namespace fw {
namespace {

// A corner by where it lies: the lathe's seam and poles repeat points under other indices.
using Spot = std::array<long, 3>;

Spot spotOf(glm::vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Every shape is closed, and every face it draws shows: each edge is shared by exactly two faces, run
// once each way (all turned outward alike), and no face has collapsed to a line.
TEST(PrimitiveMesh, EachShapeIsClosedWithNoFaceCollapsed) {
    for (const char* name : {"cube", "sphere", "bead", "capsule", "cylinder"}) {
        SCOPED_TRACE(name);
        const MeshPrimitive mesh = PrimitiveMesh::named(name);
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        std::map<std::pair<Spot, Spot>, int> runs;  // each directed edge, how often a face runs along it
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                            c = mesh.positions[mesh.indices[i + 2]];
            EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 1e-6f) << "face " << i / 3;
            for (int k = 0; k < 3; ++k)
                ++runs[{spotOf(mesh.positions[mesh.indices[i + k]]), spotOf(mesh.positions[mesh.indices[i + (k + 1) % 3]])}];
        }
        for (const auto& [edge, count] : runs) {
            const auto back = runs.find({edge.second, edge.first});
            EXPECT_EQ(count, 1);
            EXPECT_TRUE(back != runs.end() && back->second == 1) << "an edge with one face only: the shape has a hole";
        }
    }
}

}  // namespace
}  // namespace fw
