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
#include "platform/render/model.h"

namespace tinygltf {
class Model;
struct Accessor;
struct Primitive;
}  // namespace tinygltf

namespace fw {

// Reads a glTF 2.0 model (a .gltf file with its buffers and pictures beside it) into an engine model:
// the triangles of every mesh in its scene, node transforms applied, with each piece's base colour and
// texture. Every problem is one fault naming the file and the JSON pointer of the value at fault: an
// index into nothing, a missing or outside file, an accessor of the wrong shape or past its buffer, a
// piece that is not a triangle list, a vertex index past the vertices. A model with a fault is not kept.
class ModelReader {
public:
    static std::optional<Model> read(const ContentFolder& folder, const std::filesystem::path& file,
                                     const std::string& name, FaultList& faults);

private:
    using Pointer = nlohmann::json::json_pointer;

    ModelReader(const ContentFolder& folder, const std::filesystem::path& file, FaultList& faults);

    static JsonPath pathOf(const Pointer& where);
    void fault(const Pointer& where, std::string expected, std::string found);
    // Checks on the JSON before the glTF library reads it, so each can say where it lies.
    void checkShape(const nlohmann::json& root);  // objects where objects belong, indices into something
    void checkVersion(const nlohmann::json& root);
    void checkIndex(const nlohmann::json& root, const nlohmann::json& value, const Pointer& where,
                    const char* into);
    void checkFiles(const nlohmann::json& root);
    void checkFile(const nlohmann::json& uri, const Pointer& where);

    void addNode(int node, const glm::mat4& parent, std::vector<int>& path);
    void addPrimitive(int mesh, int index, const glm::mat4& transform);
    void paint(MeshPrimitive& piece, const tinygltf::Primitive& primitive, const Pointer& where);
    // The bytes of an accessor's values and the step between them, once they are known to lie inside
    // their buffer.
    struct Values {
        const unsigned char* data = nullptr;
        std::size_t stride = 0;
    };
    std::optional<Values> values(int accessor, std::size_t elementSize);
    template <class T>
    bool readAccessor(int accessor, int components, std::vector<T>& out, const char* use);
    bool readIndices(const tinygltf::Primitive& primitive, std::size_t vertices, const Pointer& where,
                     std::vector<std::uint32_t>& out);

    const ContentFolder& folder_;
    std::filesystem::path path_;
    std::string file_;
    FaultList& faults_;
    bool faulty_ = false;
    const tinygltf::Model* gltf_ = nullptr;
    Model model_;
};

}  // namespace fw
