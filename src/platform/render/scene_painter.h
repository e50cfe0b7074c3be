#pragma once

#include <map>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/gl_texture.h"
#include "platform/render/sea_shading.h"

namespace fw {

class TextureFiles;
class World;
struct MeshPrimitive;
struct Model;

// Draws a world's mesh renderers in 3D: depth tested, through the scene's camera (the Camera
// component, else the object the chase camera moves, else a view from behind the origin), lit by its
// Light (or a default sun) and ambient light, opaque surfaces first and see-through ones after. A
// renderer draws its model's pieces in their colours and textures (its material painting the
// paintable ones), swaying as it swims, or its built-in primitive in the material's colour; a playing
// particle effect throws droplets, and bubbles and wakes show as small see-through spheres. A
// WaterSurface shows in everything drawn (see SeaShading).
class ScenePainter {
public:
    explicit ScenePainter(TextureFiles& textures);
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    // Clears the viewport to the sky and draws the scene into it.
    void draw(World& world, glm::ivec2 viewport);
    // The view-projection of the last draw (tests project points with it).
    const glm::mat4& viewProjection() const { return viewProjection_; }

private:
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned buffers[2] = {0, 0};
        int indexCount = 0;
    };
    const GpuMesh& primitive(const std::string& name);
    const GpuMesh& piece(const MeshPrimitive& piece);
    static GpuMesh upload(const MeshPrimitive& piece);

    TextureFiles& textures_;
    GlProgram program_;
    SeaShading sea_;
    GlTexture white_;
    std::map<std::string, GpuMesh> primitives_;
    std::map<const MeshPrimitive*, GpuMesh> pieces_;
    glm::mat4 viewProjection_{1.0f};
};

}  // namespace fw
