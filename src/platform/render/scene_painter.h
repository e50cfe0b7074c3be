#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/draw_counts.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_texture.h"
#include "platform/render/merged_pieces.h"
#include "platform/render/model.h"
#include "platform/render/sea_shading.h"

namespace fw {

class TextureFiles;
class World;

// Draws a world's mesh renderers in 3D: depth tested, through the scene's camera (the Camera
// component, else the object the chase camera moves, else a view from behind the origin), lit by its
// Light (or a default sun) and ambient light, opaque surfaces first (nearest first) and see-through
// ones after (farthest first). A renderer draws its model's pieces in their colours and textures (its
// material painting the paintable ones), swaying as it swims, or its built-in primitive in the
// material's colour; a playing particle effect throws droplets, and bubbles and wakes show as small
// see-through beads. A WaterSurface shows in everything drawn (see SeaShading). Pieces out of view
// are skipped, and runs of one small mesh are drawn with one call.
class ScenePainter {
public:
    // The uniform buffer binding of the frame's view, light and sea: a scene shader that declares the
    // Frame block (see scene_painter.cpp) reads them from there.
    static constexpr unsigned kFrameBinding = 0;

    explicit ScenePainter(TextureFiles& textures);
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    // Clears the viewport to the sky and draws the scene into it.
    void draw(World& world, glm::ivec2 viewport);
    // The view-projection of the last draw (tests project points with it).
    const glm::mat4& viewProjection() const { return viewProjection_; }
    // What the last draw asked of GL.
    const DrawCounts& counts() const { return counts_; }

private:
    struct GpuMesh {
        const MeshPrimitive* source = nullptr;  // what was uploaded; it outlives the buffers
        unsigned vertexArray = 0;
        unsigned buffers[2] = {0, 0};
        int indexCount = 0;
        glm::vec3 boundsMin{0.0f};  // the box around its positions
        glm::vec3 boundsMax{0.0f};
    };
    // One piece as this frame draws it.
    struct Drawn {
        const GpuMesh* gpu;
        glm::mat4 model;
        glm::vec4 color;
        const GlTexture* texture;
        float depth;  // along the view
        int part;     // which of its model's pieces
        glm::vec3 glow;
        glm::vec4 bend;  // the swim's sway (see SeaShading); all 0 for none
        SeaShading::Mode sea;
        // A model's opaque piece: closed, so the faces turned away from the eye are hidden behind
        // others and are left out (a software rasteriser is spared them). Built-in shapes and
        // see-through pieces show both sides.
        bool closed;
    };
    // One draw call: a piece on its own, or a run of pieces merged into the world.
    struct Draw {
        const Drawn* surface;  // the texture and glow of every piece it draws
        glm::mat4 model;
        glm::vec4 color;  // white for a merged run, whose pieces carry their colours
        SeaShading::Mode sea;
        unsigned vertexArray;
        std::size_t firstIndex;
        int indexCount;
    };
    // A scene program and where its per-draw uniforms are.
    struct Shading {
        explicit Shading(const std::string& defines);
        GlProgram program;
        int model;
        int normal;
        int color;
        int glow;
        int bend;
        // What its per-draw uniforms hold: a program keeps them while others are in use and from frame
        // to frame. NaN differs from every value, so the first draw sets them all.
        glm::mat4 heldModel{std::numeric_limits<float>::quiet_NaN()};
        glm::vec4 heldColor{std::numeric_limits<float>::quiet_NaN()};
        glm::vec3 heldGlow{std::numeric_limits<float>::quiet_NaN()};
        glm::vec4 heldBend{std::numeric_limits<float>::quiet_NaN()};
    };
    struct Primitive {
        MeshPrimitive mesh;
        GpuMesh gpu;
    };
    const GpuMesh& primitive(std::string_view name);
    const GpuMesh& piece(const MeshPrimitive& piece);
    static GpuMesh upload(const MeshPrimitive& piece);
    void collect(World& world, const glm::mat4& view, const SeaShading::Block& sea);
    void plan(const std::vector<Drawn>& list, std::vector<Draw>& draws);
    void drawAll(const std::vector<Draw>& draws);

    TextureFiles& textures_;
    // Untextured pieces in each sea mode, then textured ones (in the order of SeaShading::Mode).
    static constexpr std::size_t kModes = 3;
    std::array<Shading, 2 * kModes> shadings_;
    unsigned frameBuffer_ = 0;
    std::map<std::string, Primitive, std::less<>> primitives_;
    std::map<const MeshPrimitive*, GpuMesh> pieces_;
    glm::mat4 viewProjection_{1.0f};
    std::vector<Drawn> opaque_;  // kept from frame to frame, so steady frames reuse their storage
    std::vector<Drawn> seeThrough_;
    std::vector<Draw> opaqueDraws_;
    std::vector<Draw> seeThroughDraws_;
    MergedPieces merged_;
    DrawCounts counts_;
};

}  // namespace fw
