#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/material.h"

namespace fw {

// One drawable piece of a model: an indexed triangle list in the model's own space (node transforms
// of the file are already applied), with the surface it was authored with.
struct MeshPrimitive {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      // one per position, unit length
    std::vector<glm::vec2> uvs;          // one per position, or empty when the piece has no texture
    std::vector<std::uint32_t> indices;  // three per triangle, each below positions.size()
    glm::vec4 baseColor{1.0f};
    std::string texture;  // picture file below the content folder ("models/shark_skin.png"), or empty
    // Whether a renderer's material paints this piece. Costumes recolour a beast's body while its
    // eyes and teeth keep their own colour: those pieces are authored with {"paintable": false} in
    // their glTF material's extras.
    bool paintable = true;
};

// The pieces of one glTF file and the box around them.
struct ModelShape {
    std::vector<MeshPrimitive> primitives;
    // The box around every position, in model space (+Y up, the beast facing +Z).
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    glm::vec3 size() const { return boundsMax - boundsMin; }
    glm::vec3 center() const { return (boundsMin + boundsMax) * 0.5f; }
};

// A model asset, named by its file's path below models/ without ".gltf" ("beasts/shark"). Scenes name
// a renderer's model by that name; the content library owns models for the whole run, so renderers
// hold plain pointers to them. A launch reads a model's file when it is first drawn (a headless run
// never reads one); its shape is then kept.
class Model {
public:
    static constexpr const char* assetKind = "model";
    // Reads the file: its shape, or an empty one with the faults that keep it from being drawn.
    using Reader = std::function<ModelShape(std::vector<std::string>& faults)>;
    using FaultReport = std::function<void(const std::string& fault)>;

    Model(std::string name, std::string file, ModelShape shape);
    Model(std::string name, std::string file, Reader read);

    std::string name;
    std::string file;  // the glTF file it is read from, below the content folder

    // The shape, read on the first call; that call hands the faults of a broken file to report.
    // Renderers on several threads may ask at once.
    const ModelShape& shape(const FaultReport& report = {}) const;

private:
    Reader read_;
    mutable std::once_flag read_once_;
    mutable ModelShape shape_;
};

// The colour and texture a piece is drawn with under a renderer's material (null: none): the
// material's when the piece is paintable, the piece's own otherwise.
inline glm::vec4 surfaceColor(const MeshPrimitive& piece, const Material* material) {
    return material && piece.paintable ? material->color : piece.baseColor;
}

inline const std::string& surfaceTexture(const MeshPrimitive& piece, const Material* material) {
    return material && piece.paintable ? material->texture : piece.texture;
}

}  // namespace fw
