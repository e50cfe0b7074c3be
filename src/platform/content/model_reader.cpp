/*
 * Turns the JSON of a checked glTF document into one list of triangle pieces in model space. The
 * static read loads the document, lets the checker pass over it, and only then has collect walk
 * the node tree, multiplying transforms on the way down. For each primitive met, readPiece copies
 * the vertex data and indices out of the buffers, paint adds colour and texture, and place moves
 * the result and widens the bounds. Lookups below the check trust its verdict on types and
 * indexes, so the check has to come first. Problems are gathered as faults instead of thrown, and
 * a single one makes read return nothing.
 */
#include "platform/content/model_reader.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/content/json_document.h"
#include "platform/reflect/field_codec.h"

namespace fw {
namespace {

using json = nlohmann::json;

// Wording for a fault message only: 5 gives "5 (a triangle strip)", while a negative number or one
// past the table, such as 9, gives "9 (no mode)" without touching the array.
std::string modeName(int mode) {
    static constexpr const char* names[] = {
        "points", "lines", "a line loop", "a line strip", "triangles", "a triangle strip", "a triangle fan"};
    const bool known = mode >= 0 && mode < static_cast<int>(std::size(names));
    return std::to_string(mode) + " (" + (known ? names[mode] : "no mode") + ")";
}

constexpr int kFloat = 5126, kUnsignedByte = 5121, kUnsignedShort = 5123, kUnsignedInt = 5125;
constexpr int kTriangles = 4;

// The values of a field the checks found sound, or what the glTF format takes when it is not given.
int intOr(const json& object, const char* key, int fallback) {
    const auto found = object.find(key);
    return found == object.end() ? fallback : found->get<int>();
}

// Reads offsets, lengths, strides and counts as std::size_t, so the range checks in values work on
// unsigned numbers of full width.
std::size_t sizeOr(const json& object, const char* key, std::size_t fallback) {
    const auto found = object.find(key);
    return found == object.end() ? fallback : found->get<std::size_t>();
}

// How many numbers make one value of an accessor's type ("VEC3": 3); 0 for a matrix.
int componentsOf(const json& accessor) {
    // The digit is taken from the text itself: "VEC3"[3] - '0' is 3. "MAT4" has four characters
    // too but not the prefix, so it falls through to 0, which matches no count a caller asks for
    // and ends in a fault.
    const std::string& type = accessor.at("type").get_ref<const std::string&>();
    if (type == "SCALAR") return 1;
    if (type.size() == 4 && type.starts_with("VEC")) return type[3] - '0';
    return 0;
}

// Describes what an accessor really holds, for the "found" half of a fault. Component types that
// the reader takes nowhere share the default wording.
std::string shapeName(const json& accessor) {
    const std::string& written = accessor.at("type").get_ref<const std::string&>();
    const std::string type = written.starts_with("MAT") ? "a matrix" : written;
    switch (accessor.at("componentType").get<int>()) {
        case kFloat:
            return type + " of floats";
        case kUnsignedByte:
            return type + " of unsigned bytes";
        case kUnsignedShort:
            return type + " of unsigned shorts";
        case kUnsignedInt:
            return type + " of unsigned ints";
        default:
            return type + " of signed or double values";
    }
}

// The list must hold at least N numbers, as the index is not tested here.
template <int N>
glm::vec<N, float> numbers(const json& list) {
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) out[i] = list[static_cast<std::size_t>(i)].get<float>();
    return out;
}

// A matrix, when given, is the whole transform and the other three fields are not looked at.
// Otherwise the result is translation * rotation * scale, with each missing part left as identity.
glm::mat4 localTransform(const json& node) {
    if (const auto matrix = node.find("matrix"); matrix != node.end()) {
        glm::mat4 out;
        // glTF lists a matrix column by column and glm indexes column first, so i / 4 is the
        // column and i % 4 the row. Entry 12 lands in out[3][0], the x of the translation.
        for (int i = 0; i < 16; ++i) out[i / 4][i % 4] = (*matrix)[static_cast<std::size_t>(i)].get<float>();
        return out;
    }
    glm::mat4 transform(1.0f);
    if (const auto translation = node.find("translation"); translation != node.end())
        transform = glm::translate(transform, numbers<3>(*translation));
    if (const auto rotation = node.find("rotation"); rotation != node.end()) {
        // glTF writes a quaternion as x, y, z, w, but this glm constructor takes w first. The
        // resting rotation [0, 0, 0, 1] must become quat(1, 0, 0, 0).
        const glm::vec4 xyzw = numbers<4>(*rotation);
        transform *= glm::mat4_cast(glm::quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z));
    }
    // Multiplied in last, so it acts on a point first. With translation (5, 0, 0) and scale 2, the
    // point (1, 0, 0) goes to (7, 0, 0); the other order would give (12, 0, 0).
    if (const auto scale = node.find("scale"); scale != node.end())
        transform = glm::scale(transform, numbers<3>(*scale));
    return transform;
}

// Area-weighted vertex normals, for pieces authored without them.
std::vector<glm::vec3> smoothNormals(const MeshPrimitive& piece) {
    // Indices are used unchecked below, so the piece must have come through readIndices, which
    // refuses any index at or above the vertex count.
    std::vector<glm::vec3> normals(piece.positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < piece.indices.size(); i += 3) {
        const std::uint32_t a = piece.indices[i], b = piece.indices[i + 1], c = piece.indices[i + 2];
        // The cross product is left unnormalized because its length is twice the triangle's area,
        // and that is the weight. A right triangle with legs of 2 adds a vector of length 4, one
        // with legs of 1 a vector of length 1.
        const glm::vec3 face =
            glm::cross(piece.positions[b] - piece.positions[a], piece.positions[c] - piece.positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    // A vertex used by no triangle, or one whose faces cancel out, has a sum of zero length.
    // Normalizing that would divide by zero, so it gets the up direction instead.
    for (glm::vec3& normal : normals)
        normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0.0f, 1.0f, 0.0f);
    return normals;
}

}  // namespace

ModelReader::ModelReader(const ContentFolder& folder, const std::filesystem::path& file, FaultList& faults)
    : folder_(folder), path_(file), checker_(folder, file, faults), pictures_(folder) {}

// The document is a local that outlives the reader's work, which matters because root_ points into
// it. Faults are given their places in the text whether or not collect ran, and before either
// return that follows.
std::optional<ModelShape> ModelReader::read(const ContentFolder& folder, const std::filesystem::path& file,
                                            FaultList& faults) {
    auto document = JsonDocument::read(folder, file, faults);
    if (!document) return std::nullopt;
    ModelReader reader(folder, file, faults);
    if (reader.checker_.check(document->root)) reader.collect(document->root);
    document->placeFaults(faults);
    if (reader.checker_.faulty()) return std::nullopt;
    // The shape is a member of a local, not a local itself, so without std::move it would be
    // copied.
    return std::move(reader.shape_);
}

// On a const json, operator[] does not test that the key or index exists. Call this only after
// collect has set root_, and with an index the checker has accepted.
const json& ModelReader::entry(const char* list, std::size_t index) const {
    return (*root_)[list][index];
}

void ModelReader::collect(const json& root) {
    root_ = &root;
    const auto scenes = root.find("scenes");
    if (scenes == root.end() || scenes->empty()) {
        fault(Pointer("/scenes"), "a scene to draw", "none");
        return;
    }
    // One flag per node, all false, so addNode can index it with any node number the checker let
    // through.
    placed_.assign(root.contains("nodes") ? root["nodes"].size() : 0, false);
    // glTF makes "scene" optional; the first one is taken then. The clamp comes before the cast
    // because -1 would turn into a huge unsigned index.
    const std::size_t scene = static_cast<std::size_t>(std::max(intOr(root, "scene", 0), 0));
    const Pointer roots = Pointer("/scenes") / scene / "nodes";
    // A scene may have no "nodes" at all. Nothing is placed then, and the test for an empty shape
    // below reports it.
    if (const auto nodes = (*scenes)[scene].find("nodes"); nodes != (*scenes)[scene].end())
        for (std::size_t i = 0; i < nodes->size(); ++i) addNode((*nodes)[i].get<std::size_t>(), glm::mat4(1.0f), roots / i);
    // Asked only when nothing else went wrong: a piece dropped for its own fault would otherwise
    // be reported a second time as a missing mesh.
    if (!checker_.faulty() && shape_.primitives.empty())
        fault(Pointer("/meshes"), "a mesh with triangles in the scene", "none");
}

// Faults of the reader go through the checker, so its faulty() answers for both and is the one
// thing read has to ask at the end.
void ModelReader::fault(const Pointer& where, std::string expected, std::string found) {
    checker_.fault(where, std::move(expected), std::move(found));
}

// Recursive, at most ModelChecker::kMaxDepth deep: deeper trees were refused before reading.
void ModelReader::addNode(std::size_t node, const glm::mat4& parent, const Pointer& placedAt) {
    // Each node has one place in the tree; a second one would be a loop or a copy.
    if (placed_[node]) {
        fault(placedAt, "a node not placed before", "node " + std::to_string(node) + " again");
        return;
    }
    // Marked before the children are visited, so a loop is caught on its way back. If node 2 has
    // child 5 and node 5 lists 2 again, the second visit to 2 faults at /nodes/5/children/0 and
    // goes no deeper.
    placed_[node] = true;
    const json& current = entry("nodes", node);
    // The parent stands on the left, so a point is first moved by its own node and then by each
    // ancestor outwards.
    const glm::mat4 transform = parent * localTransform(current);
    if (const auto mesh = current.find("mesh"); mesh != current.end()) {
        const std::size_t pieces = entry("meshes", mesh->get<std::size_t>())["primitives"].size();
        // A mesh used by several nodes is read again for each of them, because place writes the
        // node's transform into the positions themselves and the copies differ.
        for (std::size_t i = 0; i < pieces; ++i) addPrimitive(mesh->get<std::size_t>(), i, transform);
    }
    const auto children = current.find("children");
    if (children == current.end()) return;
    const Pointer at = Pointer("/nodes") / node / "children";
    for (std::size_t i = 0; i < children->size(); ++i) addNode((*children)[i].get<std::size_t>(), transform, at / i);
}

void ModelReader::addPrimitive(std::size_t mesh, std::size_t index, const glm::mat4& transform) {
    const json& primitive = entry("meshes", mesh)["primitives"][index];
    const Pointer where = Pointer("/meshes") / mesh / "primitives" / index;
    MeshPrimitive piece;
    // A piece that could not be read is dropped here, before paint and place, which count on
    // complete vertices and indices. A fault in paint does not stop the piece, but read then
    // discards the whole shape.
    if (!readPiece(primitive, where, piece)) return;
    paint(piece, primitive, where);
    place(piece, transform);
    shape_.primitives.push_back(std::move(piece));
}

bool ModelReader::readPiece(const json& primitive, const Pointer& where, MeshPrimitive& piece) {
    // A missing mode means triangles in glTF, so only a mode that is written and different is
    // refused.
    if (const int mode = intOr(primitive, "mode", kTriangles); mode != kTriangles) {
        fault(where / "mode", "4 (triangles)", modeName(mode));
        return false;
    }
    const json& attributes = primitive["attributes"];
    const auto attribute = [&](const char* name) -> std::optional<std::size_t> {
        const auto found = attributes.find(name);
        if (found == attributes.end()) return std::nullopt;
        return found->get<std::size_t>();
    };
    if (!attribute("POSITION")) {
        fault(where / "attributes", "a POSITION attribute", "none");
        return false;
    }
    // Positions are read first because their number is the measure for normals, texture
    // coordinates and indices.
    if (!readAccessor(*attribute("POSITION"), 3, piece.positions, "POSITION")) return false;
    const std::size_t vertices = piece.positions.size();
    const auto sameCount = [&](const char* name, std::size_t count) {
        if (count == vertices) return true;
        fault(where / "attributes" / name, "one per position (" + std::to_string(vertices) + ")",
              std::to_string(count));
        return false;
    };
    // Normals are optional and stay empty when absent, which place takes as the sign to compute
    // them. The && keeps a failed read from also being reported as a wrong count.
    if (attribute("NORMAL") && !(readAccessor(*attribute("NORMAL"), 3, piece.normals, "NORMAL") &&
                                 sameCount("NORMAL", piece.normals.size())))
        return false;
    if (attribute("TEXCOORD_0") && !(readAccessor(*attribute("TEXCOORD_0"), 2, piece.uvs, "TEXCOORD_0") &&
                                     sameCount("TEXCOORD_0", piece.uvs.size())))
        return false;
    return readIndices(primitive, vertices, where, piece.indices);
}

void ModelReader::place(MeshPrimitive& piece, const glm::mat4& transform) {
    // Normals need the inverse transpose to stay perpendicular under uneven scale. Scaling x by 2
    // turns the normal (1, 1, 0) into (0.5, 1, 0) before normalizing, where the plain matrix would
    // give (2, 1, 0) and tilt it off the surface.
    const glm::mat3 normalTransform = glm::inverseTranspose(glm::mat3(transform));
    // The fourth component of 1 lets the translation act on positions; the 3x3 matrix used for
    // normals leaves it out.
    for (glm::vec3& position : piece.positions) position = glm::vec3(transform * glm::vec4(position, 1.0f));
    for (glm::vec3& normal : piece.normals) normal = glm::normalize(normalTransform * normal);
    // A mirroring transform turns the triangles inside out; keep them facing outwards.
    if (glm::determinant(glm::mat3(transform)) < 0.0f)
        for (std::size_t i = 0; i + 2 < piece.indices.size(); i += 3)
            std::swap(piece.indices[i + 1], piece.indices[i + 2]);
    // Must follow the move and the swap of mirrored triangles: these normals come from the final
    // positions and winding, so they are already in model space and must not be transformed again.
    if (piece.normals.empty()) piece.normals = smoothNormals(piece);
    for (const glm::vec3& position : piece.positions) {
        // The first position of the whole model sets both corners outright and later ones only
        // widen them. The flag is kept across pieces, so the box covers them all.
        shape_.boundsMin = hasBounds_ ? glm::min(shape_.boundsMin, position) : position;
        shape_.boundsMax = hasBounds_ ? glm::max(shape_.boundsMax, position) : position;
        hasBounds_ = true;
    }
}

// Locates an accessor's bytes and proves that all of them lie inside its buffer view, so that
// callers can read count values without testing further. The caller gives the bytes of one value,
// such as 12 for three floats.
std::optional<ModelReader::Values> ModelReader::values(std::size_t index, std::size_t elementSize) {
    const json& accessor = entry("accessors", index);
    const Pointer where = Pointer("/accessors") / index;
    const std::size_t viewIndex = accessor.at("bufferView").get<std::size_t>();
    const json& view = entry("bufferViews", viewIndex);
    const Pointer viewAt = Pointer("/bufferViews") / viewIndex;
    // The view lies inside its buffer: that was checked before the buffer was read.
    const std::string& buffer = checker_.buffers()[view.at("buffer").get<std::size_t>()];
    const std::size_t viewOffset = sizeOr(view, "byteOffset", 0), viewLength = sizeOr(view, "byteLength", 0);
    const std::size_t byteStride = sizeOr(view, "byteStride", 0);
    // No stride, or 0, means the values are packed one right after the other.
    const std::size_t stride = byteStride == 0 ? elementSize : byteStride;
    // A stride below the size of a value would make neighbours overlap, and 252 is the largest
    // that glTF allows. Three floats with a stride of 8 are refused.
    if (stride < elementSize || stride > 252) {
        fault(viewAt / "byteStride", "a stride of " + std::to_string(elementSize) + " to 252 bytes",
              std::to_string(byteStride));
        return std::nullopt;
    }
    // The last value needs only its own bytes, not a full stride. With offset 12, stride 24, size
    // 12 and 4 values the end is 12 + 3 * 24 + 12 = 96, which just fits a view of 96 bytes,
    // although 12 + 4 * 24 would not.
    const std::size_t offset = sizeOr(accessor, "byteOffset", 0), count = sizeOr(accessor, "count", 0);
    // Checked in this order so that no sum can overflow: each term is at most the view's length.
    const bool inside = offset <= viewLength && count <= viewLength &&
                        (count == 0 || offset + (count - 1) * stride + elementSize <= viewLength);
    if (!inside) {
        fault(where,
              std::to_string(count) + " values inside buffer view " + std::to_string(viewIndex) + " (" +
                  std::to_string(viewLength) + " bytes)",
              "values past its end");
        return std::nullopt;
    }
    // The pointer borrows from the checker's buffers and owns nothing, so it is good only while
    // they stay unchanged.
    return Values{reinterpret_cast<const unsigned char*>(buffer.data()) + viewOffset + offset, stride};
}

// T must be exactly as many packed floats as components says, since sizeof(T) is both the size
// checked and the size copied.
template <class T>
bool ModelReader::readAccessor(std::size_t index, int components, std::vector<T>& out, const char* use) {
    const json& accessor = entry("accessors", index);
    if (componentsOf(accessor) != components || accessor.at("componentType").get<int>() != kFloat) {
        fault(Pointer("/accessors") / index, "a VEC" + std::to_string(components) + " of floats for " + use,
              shapeName(accessor));
        return false;
    }
    const auto found = values(index, sizeof(T));
    if (!found) return false;
    // Sized only after values has accepted the count, which is then no larger than the view's
    // length, so a wild count in the JSON cannot ask for a giant allocation.
    out.resize(accessor.at("count").get<std::size_t>());
    // Copied bytewise because the stride may skip over interleaved data and the address in a
    // string's bytes need not be aligned for floats.
    for (std::size_t i = 0; i < out.size(); ++i) std::memcpy(&out[i], found->data + i * found->stride, sizeof(T));
    return true;
}

// Fills out with one vertex number per triangle corner, three to a triangle and each below
// vertices. On false, out may be half filled, and the caller drops the piece.
bool ModelReader::readIndices(const json& primitive, std::size_t vertices, const Pointer& where,
                              std::vector<std::uint32_t>& out) {
    const auto indices = primitive.find("indices");
    if (indices == primitive.end()) {
        if (vertices % 3 != 0) {
            fault(where / "attributes" / "POSITION", "whole triangles (a multiple of 3 positions)",
                  std::to_string(vertices));
            return false;
        }
        out.resize(vertices);
        // Without indices each three positions in a row are a triangle, so 6 positions give 0, 1,
        // 2, 3, 4, 5 and later steps need no second case.
        std::iota(out.begin(), out.end(), 0u);
        return true;
    }
    const std::size_t index = indices->get<std::size_t>();
    const json& accessor = entry("accessors", index);
    const int componentType = accessor.at("componentType").get<int>();
    // 0 stands for every component type that cannot be an index, and is turned into a fault below.
    const int size = componentType == kUnsignedByte    ? 1
                     : componentType == kUnsignedShort ? 2
                     : componentType == kUnsignedInt   ? 4
                                                       : 0;
    if (componentsOf(accessor) != 1 || size == 0) {
        fault(Pointer("/accessors") / index, "a SCALAR of unsigned bytes, shorts or ints for indices",
              shapeName(accessor));
        return false;
    }
    const std::size_t count = accessor.at("count").get<std::size_t>();
    if (count % 3 != 0) {
        fault(where / "indices", "whole triangles (a multiple of 3 indices)", std::to_string(count));
        return false;
    }
    const auto found = values(index, static_cast<std::size_t>(size));
    if (!found) return false;
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* at = found->data + i * found->stride;
        std::uint32_t value = 0;
        if (size == 1) value = *at;
        // The low byte comes first in the buffer: bytes 0x34, 0x12 make 0x1234.
        if (size == 2) value = static_cast<std::uint32_t>(at[0] | at[1] << 8);
        if (size == 4) std::memcpy(&value, at, 4);
        // Checked value by value because smoothNormals uses these numbers to index the positions
        // directly. The first bad one ends the reading, so a broken list gives one fault, not
        // thousands.
        if (value >= vertices) {
            fault(where / "indices", "vertex indices below " + std::to_string(vertices),
                  "index " + std::to_string(value) + " at " + std::to_string(i));
            return false;
        }
        out[i] = value;
    }
    return true;
}

// Needs the uvs that readPiece filled. A piece without a material keeps the colour, texture and
// paintable setting that MeshPrimitive starts with.
void ModelReader::paint(MeshPrimitive& piece, const json& primitive, const Pointer& where) {
    const auto materialIndex = primitive.find("material");
    if (materialIndex == primitive.end()) return;
    const std::size_t materialAt = materialIndex->get<std::size_t>();
    const json& material = entry("materials", materialAt);
    const Pointer at = Pointer("/materials") / materialAt;
    // Stands in for a missing pbrMetallicRoughness so the lookups below simply find nothing. It is
    // a named local because pbr refers to it until the function ends.
    const json empty = json::object();
    const auto pbrFound = material.find("pbrMetallicRoughness");
    const json& pbr = pbrFound == material.end() ? empty : *pbrFound;
    if (const auto factor = pbr.find("baseColorFactor"); factor != pbr.end()) piece.baseColor = numbers<4>(*factor);
    // glTF lets extras be any JSON value, so its type is tested here before it is searched.
    if (const auto extras = material.find("extras"); extras != material.end() && extras->is_object()) {
        // The empty branch is the normal case of a material that does not mention paintable; only
        // a value that is not a boolean is a fault.
        if (const auto paintable = extras->find("paintable"); paintable == extras->end()) {
        } else if (paintable->is_boolean()) {
            piece.paintable = paintable->get<bool>();
        } else {
            fault(at / "extras" / "paintable", "true or false", "another value");
        }
    }
    const auto texture = pbr.find("baseColorTexture");
    if (texture == pbr.end()) return;
    const std::size_t textureAt = texture->at("index").get<std::size_t>();
    const json& textureEntry = entry("textures", textureAt);
    // A texture may leave out its source in glTF, so the index cannot be taken for granted.
    const auto sourceFound = textureEntry.find("source");
    if (sourceFound == textureEntry.end()) {
        fault(Pointer("/textures") / textureAt / "source", "a picture", "none");
        return;
    }
    const std::size_t source = sourceFound->get<std::size_t>();
    const std::string& uri = checker_.images()[source];
    // The texture is set only in the last branch, after the uri is known to name a file and the
    // picture check has nothing against it. The path is built from the model's own folder and
    // normalized, so "../pictures/a.png" loses its "..".
    if (uri.empty() || ModelChecker::isDataUri(uri))
        fault(Pointer("/images") / source, "a picture file beside the model", "a picture stored inside the model");
    else if (const auto broken = pictures_.problem(path_.parent_path(), uri))
        fault(at / "pbrMetallicRoughness" / "baseColorTexture", broken->expected, broken->found);
    else
        piece.texture = folder_.relative((path_.parent_path() / uri).lexically_normal());
    // Only TEXCOORD_0 is read into uvs, so a texture that asks for another set cannot be drawn.
    // This and the next test run even after a picture fault, so one reading reports them all.
    if (const int texCoord = intOr(*texture, "texCoord", 0); texCoord != 0)
        fault(at / "pbrMetallicRoughness" / "baseColorTexture" / "texCoord", "0 (TEXCOORD_0)",
              std::to_string(texCoord));
    if (piece.uvs.empty())
        fault(where / "attributes",
              "TEXCOORD_0 for the texture of material " + std::to_string(materialAt), "none");
}

}  // namespace fw
