#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/content_folder.h"
#include "platform/content/fault_list.h"
#include "platform/content/model_checker.h"
#include "platform/content/picture_check.h"
#include "platform/render/model.h"

namespace fw {

// Reads a glTF 2.0 model (a .gltf file with its buffers and pictures beside it) into a model's shape:
// the triangles of every mesh in its scene, node transforms applied, with each piece's base colour and
// texture. Every problem is one fault naming the file, the JSON pointer of the value at fault and its
// line and column: what ModelChecker finds before anything is read, then an accessor of the wrong
// shape or past its buffer, a piece that is not a triangle list, a vertex index past the vertices, a
// texture that is not a picture the renderer can draw. A model with a fault is not kept. The values are
// read straight from the checked JSON and buffers; animations, skins, cameras and extensions are left
// unread.
class ModelReader {
public:
    static std::optional<ModelShape> read(const ContentFolder& folder, const std::filesystem::path& file,
                                          FaultList& faults);

private:
    using Pointer = nlohmann::json::json_pointer;

    ModelReader(const ContentFolder& folder, const std::filesystem::path& file, FaultList& faults);

    void fault(const Pointer& where, std::string expected, std::string found);

    // Every piece of the scene's node tree, into the model.
    void collect(const nlohmann::json& root);
    void addNode(std::size_t node, const glm::mat4& parent, const Pointer& placedAt);
    void addPrimitive(std::size_t mesh, std::size_t index, const glm::mat4& transform);
    bool readPiece(const nlohmann::json& primitive, const Pointer& where, MeshPrimitive& piece);
    // Into the model's space: moved by its node, facing outwards, with normals, inside the bounds.
    void place(MeshPrimitive& piece, const glm::mat4& transform);
    void paint(MeshPrimitive& piece, const nlohmann::json& primitive, const Pointer& where);
    // The bytes of an accessor's values and the step between them, once they are known to lie inside
    // their buffer.
    struct Values {
        const unsigned char* data = nullptr;
        std::size_t stride = 0;
    };
    std::optional<Values> values(std::size_t accessor, std::size_t elementSize);
    template <class T>
    bool readAccessor(std::size_t accessor, int components, std::vector<T>& out, const char* use);
    bool readIndices(const nlohmann::json& primitive, std::size_t vertices, const Pointer& where,
                     std::vector<std::uint32_t>& out);
    const nlohmann::json& entry(const char* list, std::size_t index) const;

    const ContentFolder& folder_;
    std::filesystem::path path_;
    ModelChecker checker_;
    PictureCheck pictures_;
    const nlohmann::json* root_ = nullptr;
    std::vector<bool> placed_;  // by node: already in the tree
    ModelShape shape_;
    bool hasBounds_ = false;
};

}  // namespace fw
