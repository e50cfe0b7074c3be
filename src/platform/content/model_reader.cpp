#include "platform/content/model_reader.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

#include <tiny_gltf.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/content/json_document.h"
#include "platform/reflect/field_codec.h"

namespace fw {
namespace {

using json = nlohmann::json;

// Fields that hold an index into one of the file's top-level arrays ("*" is every element or member).
struct IndexField {
    std::string_view pattern;
    const char* into;
};
constexpr IndexField kIndexFields[] = {
    {"/scene", "scenes"},
    {"/scenes/*/nodes/*", "nodes"},
    {"/nodes/*/children/*", "nodes"},
    {"/nodes/*/mesh", "meshes"},
    {"/meshes/*/primitives/*/indices", "accessors"},
    {"/meshes/*/primitives/*/attributes/*", "accessors"},
    {"/meshes/*/primitives/*/material", "materials"},
    {"/accessors/*/bufferView", "bufferViews"},
    {"/bufferViews/*/buffer", "buffers"},
    {"/textures/*/source", "images"},
    {"/images/*/bufferView", "bufferViews"},
    {"/materials/*/pbrMetallicRoughness/baseColorTexture/index", "textures"},
};
constexpr std::string_view kFileFields[] = {"/buffers/*/uri", "/images/*/uri"};
// Entries that must be objects (the glTF library would reject them without saying which).
constexpr std::string_view kObjectFields[] = {
    "/asset",       "/scenes/*",   "/nodes/*",  "/meshes/*",    "/meshes/*/primitives/*",
    "/materials/*", "/textures/*", "/images/*", "/accessors/*", "/bufferViews/*",
    "/buffers/*"};

template <class Visit>
void forEachMatch(const json& node, std::string_view pattern, const json::json_pointer& at,
                  const Visit& visit) {
    if (pattern.empty()) {
        visit(node, at);
        return;
    }
    pattern.remove_prefix(1);
    const std::size_t slash = pattern.find('/');
    const std::string key(pattern.substr(0, slash));
    const std::string_view rest = slash == std::string_view::npos ? "" : pattern.substr(slash);
    if (key == "*" && node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) forEachMatch(node[i], rest, at / i, visit);
    } else if (key == "*" && node.is_object()) {
        for (const auto& [member, value] : node.items()) forEachMatch(value, rest, at / member, visit);
    } else if (node.is_object()) {
        if (const auto found = node.find(key); found != node.end())
            forEachMatch(*found, rest, at / key, visit);
    }
}

bool isDataUri(std::string_view uri) {
    return uri.starts_with("data:");
}

std::string modeName(int mode) {
    static constexpr const char* names[] = {
        "points", "lines", "a line loop", "a line strip", "triangles", "a triangle strip", "a triangle fan"};
    const bool known = mode >= 0 && mode < static_cast<int>(std::size(names));
    return std::to_string(mode) + " (" + (known ? names[mode] : "no mode") + ")";
}

std::string shapeName(const tinygltf::Accessor& accessor) {
    std::string type;
    switch (accessor.type) {
        case TINYGLTF_TYPE_SCALAR:
            type = "SCALAR";
            break;
        case TINYGLTF_TYPE_VEC2:
            type = "VEC2";
            break;
        case TINYGLTF_TYPE_VEC3:
            type = "VEC3";
            break;
        case TINYGLTF_TYPE_VEC4:
            type = "VEC4";
            break;
        default:
            type = "a matrix";
            break;
    }
    switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return type + " of floats";
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return type + " of unsigned bytes";
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return type + " of unsigned shorts";
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return type + " of unsigned ints";
        default:
            return type + " of signed or double values";
    }
}

glm::mat4 localTransform(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 matrix;
        for (int i = 0; i < 16; ++i)
            matrix[i / 4][i % 4] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        return matrix;
    }
    glm::mat4 transform(1.0f);
    if (node.translation.size() == 3)
        transform = glm::translate(transform,
                                   glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    if (node.rotation.size() == 4) {
        const glm::quat rotation(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                 static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        transform *= glm::mat4_cast(rotation);
    }
    if (node.scale.size() == 3)
        transform = glm::scale(transform, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return transform;
}

// Pictures are drawn by the renderer from their files; the reader only needs to know they are there.
bool keepPictureUnread(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                       const unsigned char*, int, void*) {
    return true;
}

std::string joinedLines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ';');
    return text;
}

// Area-weighted vertex normals, for pieces authored without them.
std::vector<glm::vec3> smoothNormals(const MeshPrimitive& piece) {
    std::vector<glm::vec3> normals(piece.positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < piece.indices.size(); i += 3) {
        const std::uint32_t a = piece.indices[i], b = piece.indices[i + 1], c = piece.indices[i + 2];
        const glm::vec3 face =
            glm::cross(piece.positions[b] - piece.positions[a], piece.positions[c] - piece.positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (glm::vec3& normal : normals)
        normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0.0f, 1.0f, 0.0f);
    return normals;
}

}  // namespace

ModelReader::ModelReader(const ContentFolder& folder, const std::filesystem::path& file, FaultList& faults)
    : folder_(folder), path_(file), file_(folder.relative(file)), faults_(faults) {}

std::optional<Model> ModelReader::read(const ContentFolder& folder, const std::filesystem::path& file,
                                       const std::string& name, FaultList& faults) {
    const auto document = JsonDocument::read(folder, file, faults);
    if (!document) return std::nullopt;
    ModelReader reader(folder, file, faults);
    reader.checkShape(document->root);
    reader.checkFiles(document->root);
    if (reader.faulty_) return std::nullopt;

    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(keepPictureUnread, nullptr);
    tinygltf::Model gltf;
    std::string error, warning;
    const std::string text = document->root.dump();
    if (!loader.LoadASCIIFromString(&gltf, &error, &warning, text.c_str(), static_cast<unsigned>(text.size()),
                                    file.parent_path().string())) {
        reader.fault(Pointer(), "a glTF 2.0 model", joinedLines(error));
        return std::nullopt;
    }
    reader.gltf_ = &gltf;
    reader.model_.name = name;
    reader.model_.file = reader.file_;
    if (gltf.scenes.empty()) {
        reader.fault(Pointer("/scenes"), "a scene to draw", "none");
        return std::nullopt;
    }
    std::vector<int> path;
    for (const int node : gltf.scenes[static_cast<std::size_t>(std::max(gltf.defaultScene, 0))].nodes)
        reader.addNode(node, glm::mat4(1.0f), path);
    if (!reader.faulty_ && reader.model_.primitives.empty())
        reader.fault(Pointer("/meshes"), "a mesh with triangles in the scene", "none");
    if (reader.faulty_) return std::nullopt;
    return std::move(reader.model_);
}

// The model's own places are JSON pointers; faults carry them as content paths.
JsonPath ModelReader::pathOf(const Pointer& where) {
    JsonPath path;
    Pointer rest = where;
    std::vector<std::string> steps;
    while (!rest.empty()) {
        steps.push_back(rest.back());
        rest.pop_back();
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) path = path / *step;
    return path;
}

void ModelReader::fault(const Pointer& where, std::string expected, std::string found) {
    faulty_ = true;
    faults_.add(file_, pathOf(where), std::move(expected), std::move(found));
}

void ModelReader::checkShape(const nlohmann::json& root) {
    if (!root.is_object()) {
        fault(Pointer(), "a glTF 2.0 model (a JSON object)", jsonKind(root));
        return;
    }
    checkVersion(root);
    for (const std::string_view pattern : kObjectFields)
        forEachMatch(root, pattern, Pointer(), [&](const json& value, const Pointer& at) {
            if (!value.is_object()) fault(at, "an object", jsonKind(value));
        });
    for (const IndexField& field : kIndexFields)
        forEachMatch(root, field.pattern, Pointer(),
                     [&](const json& value, const Pointer& at) { checkIndex(root, value, at, field.into); });
}

void ModelReader::checkVersion(const nlohmann::json& root) {
    const auto asset = root.find("asset");
    if (asset != root.end() && !asset->is_object()) return;  // reported as not an object
    const json* version = nullptr;
    if (asset != root.end())
        if (const auto found = asset->find("version"); found != asset->end()) version = &*found;
    if (!version || *version != "2.0")
        fault(Pointer("/asset/version"), "\"2.0\" (a glTF 2.0 model)",
              version ? jsonKind(*version) : "nothing");
}

void ModelReader::checkIndex(const nlohmann::json& root, const nlohmann::json& value, const Pointer& where,
                             const char* into) {
    const auto array = root.find(into);
    const std::size_t count = array != root.end() && array->is_array() ? array->size() : 0;
    if (value.is_number_unsigned() && value.get<std::size_t>() < count) return;
    const std::string expected =
        count == 0 ? "an index into /" + std::string(into) + ", which is empty"
                   : "an index into /" + std::string(into) + " (0 to " + std::to_string(count - 1) + ")";
    fault(where, expected, value.is_number_integer() ? value.dump() : jsonKind(value));
}

void ModelReader::checkFiles(const nlohmann::json& root) {
    if (!root.is_object()) return;
    for (const std::string_view pattern : kFileFields)
        forEachMatch(root, pattern, Pointer(),
                     [&](const json& uri, const Pointer& at) { checkFile(uri, at); });
}

void ModelReader::checkFile(const nlohmann::json& uri, const Pointer& where) {
    if (!uri.is_string() || isDataUri(uri.get_ref<const std::string&>())) return;
    const std::string& written = uri.get_ref<const std::string&>();
    if (const auto problem = ContentFolder::writtenPathProblem(written)) {
        fault(where, ContentFolder::kInsideFolder, *problem);
        return;
    }
    const std::filesystem::path target = path_.parent_path() / written;
    std::error_code error;
    if (!std::filesystem::is_regular_file(target, error)) {
        fault(where, "a file beside the model", "no file \"" + folder_.relative(target) + "\"");
    } else if (folder_.leadsOutside(target)) {
        fault(where, ContentFolder::kInsideFolder, "a link to a place outside it");
    }
}

void ModelReader::addNode(int node, const glm::mat4& parent, std::vector<int>& path) {
    if (std::find(path.begin(), path.end(), node) != path.end()) {
        fault(Pointer("/nodes") / static_cast<std::size_t>(path.back()) / "children", "a tree of nodes",
              "a loop back to node " + std::to_string(node));
        return;
    }
    const tinygltf::Node& current = gltf_->nodes[static_cast<std::size_t>(node)];
    const glm::mat4 transform = parent * localTransform(current);
    if (current.mesh >= 0) {
        const auto& primitives = gltf_->meshes[static_cast<std::size_t>(current.mesh)].primitives;
        for (std::size_t i = 0; i < primitives.size(); ++i)
            addPrimitive(current.mesh, static_cast<int>(i), transform);
    }
    path.push_back(node);
    for (const int child : current.children) addNode(child, transform, path);
    path.pop_back();
}

void ModelReader::addPrimitive(int mesh, int index, const glm::mat4& transform) {
    const tinygltf::Primitive& primitive =
        gltf_->meshes[static_cast<std::size_t>(mesh)].primitives[static_cast<std::size_t>(index)];
    const Pointer where =
        Pointer("/meshes") / static_cast<std::size_t>(mesh) / "primitives" / static_cast<std::size_t>(index);
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) {
        fault(where / "mode", "4 (triangles)", modeName(primitive.mode));
        return;
    }
    const auto attribute = [&](const char* name) {
        const auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? -1 : found->second;
    };
    MeshPrimitive piece;
    if (attribute("POSITION") < 0) {
        fault(where / "attributes", "a POSITION attribute", "none");
        return;
    }
    if (!readAccessor(attribute("POSITION"), 3, piece.positions, "POSITION")) return;
    const std::size_t vertices = piece.positions.size();
    const auto sameCount = [&](const char* name, std::size_t count) {
        if (count == vertices) return true;
        fault(where / "attributes" / name, "one per position (" + std::to_string(vertices) + ")",
              std::to_string(count));
        return false;
    };
    if (attribute("NORMAL") >= 0 && !(readAccessor(attribute("NORMAL"), 3, piece.normals, "NORMAL") &&
                                      sameCount("NORMAL", piece.normals.size())))
        return;
    if (attribute("TEXCOORD_0") >= 0 && !(readAccessor(attribute("TEXCOORD_0"), 2, piece.uvs, "TEXCOORD_0") &&
                                          sameCount("TEXCOORD_0", piece.uvs.size())))
        return;
    if (!readIndices(primitive, vertices, where, piece.indices)) return;
    paint(piece, primitive, where);

    const glm::mat3 normalTransform = glm::inverseTranspose(glm::mat3(transform));
    for (glm::vec3& position : piece.positions) position = glm::vec3(transform * glm::vec4(position, 1.0f));
    for (glm::vec3& normal : piece.normals) normal = glm::normalize(normalTransform * normal);
    // A mirroring transform turns the triangles inside out; keep them facing outwards.
    if (glm::determinant(glm::mat3(transform)) < 0.0f)
        for (std::size_t i = 0; i + 2 < piece.indices.size(); i += 3)
            std::swap(piece.indices[i + 1], piece.indices[i + 2]);
    if (piece.normals.empty()) piece.normals = smoothNormals(piece);

    for (const glm::vec3& position : piece.positions) {
        const bool first = model_.primitives.empty() && &position == piece.positions.data();
        model_.boundsMin = first ? position : glm::min(model_.boundsMin, position);
        model_.boundsMax = first ? position : glm::max(model_.boundsMax, position);
    }
    model_.primitives.push_back(std::move(piece));
}

std::optional<ModelReader::Values> ModelReader::values(int index, std::size_t elementSize) {
    const tinygltf::Accessor& accessor = gltf_->accessors[static_cast<std::size_t>(index)];
    const Pointer where = Pointer("/accessors") / static_cast<std::size_t>(index);
    if (accessor.sparse.isSparse) {
        fault(where / "sparse", "values stored in full", "sparse values");
        return std::nullopt;
    }
    if (accessor.bufferView < 0) {
        fault(where / "bufferView", "the buffer view holding the values", "none");
        return std::nullopt;
    }
    const tinygltf::BufferView& view = gltf_->bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    const Pointer viewAt = Pointer("/bufferViews") / static_cast<std::size_t>(accessor.bufferView);
    const std::vector<unsigned char>& buffer = gltf_->buffers[static_cast<std::size_t>(view.buffer)].data;
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
        fault(viewAt,
              "a view inside buffer " + std::to_string(view.buffer) + " (" + std::to_string(buffer.size()) +
                  " bytes)",
              "bytes " + std::to_string(view.byteOffset) + " to " +
                  std::to_string(view.byteOffset + view.byteLength));
        return std::nullopt;
    }
    const std::size_t stride = view.byteStride == 0 ? elementSize : view.byteStride;
    if (stride < elementSize || stride > 252) {
        fault(viewAt / "byteStride", "a stride of " + std::to_string(elementSize) + " to 252 bytes",
              std::to_string(view.byteStride));
        return std::nullopt;
    }
    // Checked in this order so that no sum can overflow: each term is at most the view's length.
    const bool inside =
        accessor.byteOffset <= view.byteLength && accessor.count <= view.byteLength &&
        (accessor.count == 0 ||
         accessor.byteOffset + (accessor.count - 1) * stride + elementSize <= view.byteLength);
    if (!inside) {
        fault(where,
              std::to_string(accessor.count) + " values inside buffer view " +
                  std::to_string(accessor.bufferView) + " (" + std::to_string(view.byteLength) + " bytes)",
              "values past its end");
        return std::nullopt;
    }
    return Values{buffer.data() + view.byteOffset + accessor.byteOffset, stride};
}

template <class T>
bool ModelReader::readAccessor(int index, int components, std::vector<T>& out, const char* use) {
    const tinygltf::Accessor& accessor = gltf_->accessors[static_cast<std::size_t>(index)];
    if (accessor.type != components || accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
        fault(Pointer("/accessors") / static_cast<std::size_t>(index),
              "a VEC" + std::to_string(components) + " of floats for " + use, shapeName(accessor));
        return false;
    }
    const auto found = values(index, sizeof(T));
    if (!found) return false;
    out.resize(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i)
        std::memcpy(&out[i], found->data + i * found->stride, sizeof(T));
    return true;
}

bool ModelReader::readIndices(const tinygltf::Primitive& primitive, std::size_t vertices,
                              const Pointer& where, std::vector<std::uint32_t>& out) {
    if (primitive.indices < 0) {
        if (vertices % 3 != 0) {
            fault(where / "attributes" / "POSITION", "whole triangles (a multiple of 3 positions)",
                  std::to_string(vertices));
            return false;
        }
        out.resize(vertices);
        std::iota(out.begin(), out.end(), 0u);
        return true;
    }
    const tinygltf::Accessor& accessor = gltf_->accessors[static_cast<std::size_t>(primitive.indices)];
    const int size = accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                     : accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                     : accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                        : 0;
    if (accessor.type != TINYGLTF_TYPE_SCALAR || size == 0) {
        fault(Pointer("/accessors") / static_cast<std::size_t>(primitive.indices),
              "a SCALAR of unsigned bytes, shorts or ints for indices", shapeName(accessor));
        return false;
    }
    if (accessor.count % 3 != 0) {
        fault(where / "indices", "whole triangles (a multiple of 3 indices)", std::to_string(accessor.count));
        return false;
    }
    const auto found = values(primitive.indices, static_cast<std::size_t>(size));
    if (!found) return false;
    out.resize(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* at = found->data + i * found->stride;
        std::uint32_t value = 0;
        if (size == 1) value = *at;
        if (size == 2) value = static_cast<std::uint32_t>(at[0] | at[1] << 8);
        if (size == 4) std::memcpy(&value, at, 4);
        if (value >= vertices) {
            fault(where / "indices", "vertex indices below " + std::to_string(vertices),
                  "index " + std::to_string(value) + " at " + std::to_string(i));
            return false;
        }
        out[i] = value;
    }
    return true;
}

void ModelReader::paint(MeshPrimitive& piece, const tinygltf::Primitive& primitive, const Pointer& where) {
    if (primitive.material < 0) return;
    const tinygltf::Material& material = gltf_->materials[static_cast<std::size_t>(primitive.material)];
    const Pointer at = Pointer("/materials") / static_cast<std::size_t>(primitive.material);
    const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
    if (factor.size() == 4) piece.baseColor = glm::vec4(factor[0], factor[1], factor[2], factor[3]);
    if (material.extras.Has("paintable")) {
        const tinygltf::Value& paintable = material.extras.Get("paintable");
        if (paintable.IsBool())
            piece.paintable = paintable.Get<bool>();
        else
            fault(at / "extras" / "paintable", "true or false", "another value");
    }
    const tinygltf::TextureInfo& texture = material.pbrMetallicRoughness.baseColorTexture;
    if (texture.index < 0) return;
    const int source = gltf_->textures[static_cast<std::size_t>(texture.index)].source;
    if (source < 0) {
        fault(Pointer("/textures") / static_cast<std::size_t>(texture.index) / "source", "a picture", "none");
        return;
    }
    const std::string& uri = gltf_->images[static_cast<std::size_t>(source)].uri;
    if (uri.empty() || isDataUri(uri))
        fault(Pointer("/images") / static_cast<std::size_t>(source), "a picture file beside the model",
              "a picture stored inside the model");
    else
        piece.texture = folder_.relative((path_.parent_path() / uri).lexically_normal());
    if (texture.texCoord != 0)
        fault(at / "pbrMetallicRoughness" / "baseColorTexture" / "texCoord", "0 (TEXCOORD_0)",
              std::to_string(texture.texCoord));
    if (piece.uvs.empty())
        fault(where / "attributes",
              "TEXCOORD_0 for the texture of material " + std::to_string(primitive.material), "none");
}

}  // namespace fw
