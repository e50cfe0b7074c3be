#include "platform/content/model_reader.h"

#include <algorithm>
#include <charconv>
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

// The files the glTF library may open are the buffers already read, each named by a token no written
// path can be (written paths with a backslash are refused).
std::string bufferToken(std::size_t index) {
    return "\\" + std::to_string(index);
}

std::optional<std::size_t> tokenIndex(const std::string& path, const std::vector<std::string>& buffers) {
    if (!path.starts_with('\\')) return std::nullopt;
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(path.data() + 1, path.data() + path.size(), index);
    if (error != std::errc() || end != path.data() + path.size() || index >= buffers.size())
        return std::nullopt;
    return index;
}

bool bufferExists(const std::string& path, void* buffers) {
    return tokenIndex(path, *static_cast<std::vector<std::string>*>(buffers)).has_value();
}

std::string samePath(const std::string& path, void*) {
    return path;
}

bool readBuffer(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* data) {
    auto& buffers = *static_cast<std::vector<std::string>*>(data);
    const auto index = tokenIndex(path, buffers);
    if (!index) {
        *error = "no such buffer";
        return false;
    }
    std::string& bytes = buffers[*index];
    out->assign(bytes.begin(), bytes.end());
    std::string().swap(bytes);
    return true;
}

bool writeNothing(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

std::string joinedLines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ';');
    return text;
}

// What the reader takes from a model; the rest (animations, skins, cameras, extensions) is left out
// of what the glTF library is given.
constexpr const char* kReadParts[] = {"asset",     "scene",       "scenes",  "nodes",    "meshes",
                                      "accessors", "bufferViews", "buffers", "materials", "textures",
                                      "images",    "samplers"};

void keepReadParts(json& root) {
    for (auto it = root.begin(); it != root.end();) {
        const bool kept = std::find_if(std::begin(kReadParts), std::end(kReadParts), [&](const char* part) {
                              return it.key() == part;
                          }) != std::end(kReadParts);
        it = kept ? std::next(it) : root.erase(it);
    }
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
    : folder_(folder), path_(file), checker_(folder, file, faults), pictures_(folder) {}

std::optional<Model> ModelReader::read(const ContentFolder& folder, const std::filesystem::path& file,
                                       const std::string& name, FaultList& faults) {
    auto document = JsonDocument::read(folder, file, faults);
    if (!document) return std::nullopt;
    ModelReader reader(folder, file, faults);
    tinygltf::Model gltf;
    if (reader.checker_.check(document->root) && reader.parse(document->root, gltf)) reader.collect(gltf, name);
    document->placeFaults(faults);
    if (reader.checker_.faulty()) return std::nullopt;
    return std::move(reader.model_);
}

bool ModelReader::parse(json& root, tinygltf::Model& gltf) {
    keepReadParts(root);
    for (std::size_t i = 0; i < root["buffers"].size(); ++i) {
        json& uri = root["buffers"][i]["uri"];
        if (!ModelChecker::isDataUri(uri.get_ref<const std::string&>())) uri = bufferToken(i);
    }
    if (const auto images = root.find("images"); images != root.end())
        for (json& image : *images)  // pictures are read by the renderer, from the checked paths
            if (image.contains("uri") && !ModelChecker::isDataUri(image["uri"].get_ref<const std::string&>()))
                image["uri"] = "\\picture";
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(keepPictureUnread, nullptr);
    loader.SetFsCallbacks({bufferExists, samePath, readBuffer, writeNothing, &checker_.buffers()});
    std::string error, warning;
    const std::string text = root.dump();
    if (loader.LoadASCIIFromString(&gltf, &error, &warning, text.c_str(), static_cast<unsigned>(text.size()),
                                   ""))
        return true;
    // The checks before leave the library nothing to refuse; should it still, its first words say what.
    fault(Pointer(), "a glTF 2.0 model the reader can take", "one it cannot (" + joinedLines(error) + ")");
    return false;
}

void ModelReader::collect(const tinygltf::Model& gltf, const std::string& name) {
    gltf_ = &gltf;
    model_.name = name;
    model_.file = checker_.file();
    if (gltf.scenes.empty()) {
        fault(Pointer("/scenes"), "a scene to draw", "none");
        return;
    }
    placed_.assign(gltf.nodes.size(), false);
    const std::size_t scene = static_cast<std::size_t>(std::max(gltf.defaultScene, 0));
    const Pointer roots = Pointer("/scenes") / scene / "nodes";
    for (std::size_t i = 0; i < gltf.scenes[scene].nodes.size(); ++i)
        addNode(gltf.scenes[scene].nodes[i], glm::mat4(1.0f), roots / i);
    if (!checker_.faulty() && model_.primitives.empty())
        fault(Pointer("/meshes"), "a mesh with triangles in the scene", "none");
}

void ModelReader::fault(const Pointer& where, std::string expected, std::string found) {
    checker_.fault(where, std::move(expected), std::move(found));
}

// Recursive, at most ModelChecker::kMaxDepth deep: deeper trees were refused before reading.
void ModelReader::addNode(int node, const glm::mat4& parent, const Pointer& placedAt) {
    // Each node has one place in the tree; a second one would be a loop or a copy.
    if (placed_[static_cast<std::size_t>(node)]) {
        fault(placedAt, "a node not placed before", "node " + std::to_string(node) + " again");
        return;
    }
    placed_[static_cast<std::size_t>(node)] = true;
    const tinygltf::Node& current = gltf_->nodes[static_cast<std::size_t>(node)];
    const glm::mat4 transform = parent * localTransform(current);
    if (current.mesh >= 0) {
        const auto& primitives = gltf_->meshes[static_cast<std::size_t>(current.mesh)].primitives;
        for (std::size_t i = 0; i < primitives.size(); ++i)
            addPrimitive(current.mesh, static_cast<int>(i), transform);
    }
    const Pointer children = Pointer("/nodes") / static_cast<std::size_t>(node) / "children";
    for (std::size_t i = 0; i < current.children.size(); ++i)
        addNode(current.children[i], transform, children / i);
}

void ModelReader::addPrimitive(int mesh, int index, const glm::mat4& transform) {
    const tinygltf::Primitive& primitive =
        gltf_->meshes[static_cast<std::size_t>(mesh)].primitives[static_cast<std::size_t>(index)];
    const Pointer where =
        Pointer("/meshes") / static_cast<std::size_t>(mesh) / "primitives" / static_cast<std::size_t>(index);
    MeshPrimitive piece;
    if (!readPiece(primitive, where, piece)) return;
    paint(piece, primitive, where);
    place(piece, transform);
    model_.primitives.push_back(std::move(piece));
}

bool ModelReader::readPiece(const tinygltf::Primitive& primitive, const Pointer& where,
                            MeshPrimitive& piece) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) {
        fault(where / "mode", "4 (triangles)", modeName(primitive.mode));
        return false;
    }
    const auto attribute = [&](const char* name) {
        const auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? -1 : found->second;
    };
    if (attribute("POSITION") < 0) {
        fault(where / "attributes", "a POSITION attribute", "none");
        return false;
    }
    if (!readAccessor(attribute("POSITION"), 3, piece.positions, "POSITION")) return false;
    const std::size_t vertices = piece.positions.size();
    const auto sameCount = [&](const char* name, std::size_t count) {
        if (count == vertices) return true;
        fault(where / "attributes" / name, "one per position (" + std::to_string(vertices) + ")",
              std::to_string(count));
        return false;
    };
    if (attribute("NORMAL") >= 0 && !(readAccessor(attribute("NORMAL"), 3, piece.normals, "NORMAL") &&
                                      sameCount("NORMAL", piece.normals.size())))
        return false;
    if (attribute("TEXCOORD_0") >= 0 && !(readAccessor(attribute("TEXCOORD_0"), 2, piece.uvs, "TEXCOORD_0") &&
                                          sameCount("TEXCOORD_0", piece.uvs.size())))
        return false;
    return readIndices(primitive, vertices, where, piece.indices);
}

void ModelReader::place(MeshPrimitive& piece, const glm::mat4& transform) {
    const glm::mat3 normalTransform = glm::inverseTranspose(glm::mat3(transform));
    for (glm::vec3& position : piece.positions) position = glm::vec3(transform * glm::vec4(position, 1.0f));
    for (glm::vec3& normal : piece.normals) normal = glm::normalize(normalTransform * normal);
    // A mirroring transform turns the triangles inside out; keep them facing outwards.
    if (glm::determinant(glm::mat3(transform)) < 0.0f)
        for (std::size_t i = 0; i + 2 < piece.indices.size(); i += 3)
            std::swap(piece.indices[i + 1], piece.indices[i + 2]);
    if (piece.normals.empty()) piece.normals = smoothNormals(piece);
    for (const glm::vec3& position : piece.positions) {
        model_.boundsMin = hasBounds_ ? glm::min(model_.boundsMin, position) : position;
        model_.boundsMax = hasBounds_ ? glm::max(model_.boundsMax, position) : position;
        hasBounds_ = true;
    }
}

std::optional<ModelReader::Values> ModelReader::values(int index, std::size_t elementSize) {
    const tinygltf::Accessor& accessor = gltf_->accessors[static_cast<std::size_t>(index)];
    const Pointer where = Pointer("/accessors") / static_cast<std::size_t>(index);
    const tinygltf::BufferView& view = gltf_->bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    const Pointer viewAt = Pointer("/bufferViews") / static_cast<std::size_t>(accessor.bufferView);
    // The view lies inside its buffer: that was checked before the buffer was read.
    const std::vector<unsigned char>& buffer = gltf_->buffers[static_cast<std::size_t>(view.buffer)].data;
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
    const std::string& uri = checker_.images()[static_cast<std::size_t>(source)];
    if (uri.empty() || ModelChecker::isDataUri(uri))
        fault(Pointer("/images") / static_cast<std::size_t>(source), "a picture file beside the model",
              "a picture stored inside the model");
    else if (const auto broken = pictures_.problem(path_.parent_path(), uri))
        fault(at / "pbrMetallicRoughness" / "baseColorTexture", broken->expected, broken->found);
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
