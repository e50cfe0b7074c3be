/*
 * Checks how glTF models in a content folder become drawable shapes, and how broken ones are
 * reported. The helpers build one small quad model in memory. Each test that needs files writes
 * them into a ContentDir on top of good content, often after changing one thing in the JSON. Two
 * routes then read the folder: validate() returns faults as data, while load() gives a library
 * whose models are read at the first shape() call. Files must therefore be in place before that
 * call, and the folder has to outlive the library.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content_fixture.h"
#include "platform/content/content_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world/world.h"

using namespace content_test;
using fw::ContentFault;
using nlohmann::json;

namespace {

// A unit quad in the XZ plane facing +Y, with texture coordinates and six 16-bit indices, packed as
// the buffer of quadModel(): positions at 0, uvs at 48, indices at 80.
std::string quadBuffer(std::vector<std::uint16_t> indices = {0, 2, 1, 0, 3, 2}) {
    // Seen from above, the corners run around the square. Triangle 0, 2, 1 has edges (1,0,1) and
    // (1,0,0), whose cross product points to +Y, so the order of the default indices is what makes
    // the quad face up.
    const float positions[] = {-0.5f, 0, -0.5f, 0.5f, 0, -0.5f, 0.5f, 0, 0.5f, -0.5f, 0, 0.5f};
    const float uvs[] = {0, 0, 1, 0, 1, 1, 0, 1};
    // With the default six indices this is 48 + 32 + 12 = 92 bytes, the byteLength that
    // quadModel() declares. The buffer views there repeat these offsets, so a change to the layout
    // has to be made in both places.
    std::string bytes(sizeof positions + sizeof uvs + indices.size() * 2, '\0');
    std::memcpy(bytes.data(), positions, sizeof positions);
    std::memcpy(bytes.data() + sizeof positions, uvs, sizeof uvs);
    std::memcpy(bytes.data() + sizeof positions + sizeof uvs, indices.data(), indices.size() * 2);
    return bytes;
}

// The quad under a mirroring, scaling, moving node, painted by a material that keeps its own colour
// and a texture.
json quadModel() {
    // The accessors rely on the buffer's exact packing: four VEC3 floats fill 48 bytes, four VEC2
    // floats fill 32 and six 16-bit indices fill 12. The single negative scale factor makes the
    // node a mirror, which flips the winding of the triangles. The file gives no NORMAL attribute,
    // so the reader has to make the normals.
    return json::parse(R"({
      "asset": {"version": "2.0"},
      "scene": 0,
      "scenes": [{"nodes": [0]}],
      "nodes": [{"mesh": 0, "translation": [0, 1, 0], "scale": [-2, 2, 2]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0}]}],
      "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1], "baseColorTexture": {"index": 0}},
                     "extras": {"paintable": false}}],
      "textures": [{"source": 0}],
      "images": [{"uri": "skin.png"}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
        {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC2"},
        {"bufferView": 2, "componentType": 5123, "count": 6, "type": "SCALAR"}],
      "bufferViews": [
        {"buffer": 0, "byteOffset": 0, "byteLength": 48},
        {"buffer": 0, "byteOffset": 48, "byteLength": 32},
        {"buffer": 0, "byteOffset": 80, "byteLength": 12}],
      "buffers": [{"uri": "quad.bin", "byteLength": 92}]
    })");
}

void writeQuad(const ContentDir& dir, const json& model, const std::string& buffer = quadBuffer()) {
    dir.write("models/props/quad.gltf", model.dump(2));
    dir.write("models/props/quad.bin", buffer);
    dir.writePicture("models/props/skin.png");
}

// The faults of the models, without their line and column (the broken corpus shows those).
std::vector<ContentFault> modelFaults(const ContentDir& dir) {
    std::vector<ContentFault> faults;
    // Validation covers the whole folder, so the filter keeps the comparison to model faults. Each
    // fault is taken by value because its position is zeroed before it is kept; the expected
    // faults in the tests leave line and column out.
    for (ContentFault fault : fw::ContentLibrary::validate(dir.content(), testTypes()))
        if (fault.file.starts_with("models/")) {
            fault.line = fault.column = 0;
            faults.push_back(fault);
        }
    return faults;
}

}  // namespace

// Good content with the quad, launched.
struct LaunchedQuad {
    // Members are destroyed in reverse order, so with dir declared first the library goes before
    // the folder it reads from. The quad pointer comes from the library's assets and doesn't own
    // the model.
    ContentDir dir;
    std::unique_ptr<fw::ContentLibrary> library;
    const fw::Model* quad = nullptr;
    LaunchedQuad() {
        dir.writeGoodContent();
        writeQuad(dir, quadModel());
        library = fw::ContentLibrary::load(dir.content(), testTypes());
        quad = library->assets().model("props/quad");
    }
};

TEST(ModelReader, ReadsTrianglesThroughNodeTransformsWithSurfaceAndBounds) {
    const LaunchedQuad launched;
    const fw::Model* quad = launched.quad;
    // An ASSERT, since the lines below dereference the pointer; the size check guards the [0]
    // access in the same way.
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->file, "models/props/quad.gltf");
    ASSERT_EQ(quad->shape().primitives.size(), 1u);
    const fw::MeshPrimitive& piece = quad->shape().primitives[0];
    // The file's triangles are 0, 2, 1 and 0, 3, 2. The mirroring node would turn them to face
    // down, so the reader swaps the last two indices of each, giving 0, 1, 2 and 0, 2, 3.
    EXPECT_EQ(piece.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));  // mirrored: wound back
    // Vertex 1 is (0.5, 0, -0.5) in the file. Scaling by (-2, 2, 2) gives (-1, 0, -1), and the
    // translation then lifts it to y = 1.
    EXPECT_EQ(piece.positions[1], glm::vec3(-1, 1, -1));
    EXPECT_EQ(piece.uvs[2], glm::vec2(1, 1));
    // Normals are made when the file has none, after the mirror, so the quad still faces up.
    for (const glm::vec3& normal : piece.normals) EXPECT_EQ(normal, glm::vec3(0, 1, 0));
    // The bounds are those of the transformed vertices. The quad is flat, so both corners have y =
    // 1.
    EXPECT_EQ(quad->shape().boundsMin, glm::vec3(-1, 1, -1));
    EXPECT_EQ(quad->shape().boundsMax, glm::vec3(1, 1, 1));
    EXPECT_EQ(piece.baseColor, glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(piece.texture, "models/props/skin.png");
    EXPECT_FALSE(piece.paintable);
}

// A launch reads a model when it is first drawn: the file as it is then, whose faults go to that first
// drawing, as validate gives them; the shape found is kept.
TEST(ModelReader, ALaunchReadsAModelWhenFirstDrawnAndReportsItsFaultsThen) {
    const LaunchedQuad launched;
    const ContentDir& dir = launched.dir;
    const fw::Model* quad = launched.quad;
    ASSERT_NE(quad, nullptr);
    // Loading has already succeeded and shape() has not been called yet, so the buffer's absence
    // can come to light only at the first read.
    dir.remove("models/props/quad.bin");
    std::vector<std::string> reported;
    const auto report = [&](const std::string& fault) { reported.push_back(fault); };
    // A model that cannot be read gives an empty shape instead of throwing, and the fault text
    // goes to the callback.
    EXPECT_TRUE(quad->shape(report).primitives.empty());
    std::vector<std::string> validated;
    // The complete text() is compared here, position included, so modelFaults() would not do: it
    // clears the line and column.
    for (const ContentFault& fault : fw::ContentLibrary::validate(dir.content(), testTypes()))
        if (fault.file.starts_with("models/")) validated.push_back(fault.text());
    // Without this check two empty lists would also compare equal.
    ASSERT_EQ(validated.size(), 1u);
    EXPECT_EQ(reported, validated);

    // The files are whole again, but this library keeps the empty shape from its first read and
    // doesn't report the fault a second time. A fresh load is what picks up the repair, and it
    // adds nothing to the reported list.
    writeQuad(dir, quadModel());
    EXPECT_TRUE(quad->shape(report).primitives.empty());
    EXPECT_EQ(reported.size(), 1u) << "read once";
    const auto relaunched = fw::ContentLibrary::load(dir.content(), testTypes());
    EXPECT_EQ(relaunched->assets().model("props/quad")->shape(report).primitives.size(), 1u);
    EXPECT_EQ(reported.size(), 1u);
}

// A renderer's material paints the pieces that take paint and leaves the others their own surface.
TEST(ModelReader, RendererMaterialPaintsOnlyPaintablePieces) {
    const fw::Material gold{"gold", glm::vec4(1, 0.8f, 0, 1), "gold.png"};
    // The body keeps its default values, which shows that a piece takes paint unless it is marked
    // otherwise.
    fw::MeshPrimitive body, eye;
    eye.paintable = false;
    eye.baseColor = glm::vec4(0, 0, 0, 1);
    EXPECT_EQ(fw::surfaceColor(body, &gold), gold.color);
    EXPECT_EQ(fw::surfaceTexture(body, &gold), "gold.png");
    EXPECT_EQ(fw::surfaceColor(eye, &gold), eye.baseColor);
    // With no renderer material, even a paintable piece falls back to its own base colour.
    EXPECT_EQ(fw::surfaceColor(body, nullptr), body.baseColor);
}

TEST(ModelReader, EachProblemIsOneFaultWithItsPointer) {
    // A row breaks the good quad in one way and names the single fault that should follow. The
    // fault's fields are the file, the JSON pointer, what was expected and what was found. The
    // buffer has a default, so a row gives it only when the bytes themselves are what is wrong.
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        ContentFault fault;
        std::string buffer = quadBuffer();
    };
    const std::string file = "models/props/quad.gltf";
    // Some numbers behind the rows: five VEC3 floats need 60 bytes, but buffer view 0 has 48. In
    // the indices 0, 2, 1, 0, 9, 2 the bad value 9 stands at position 4, counted from 0, and there
    // are four vertices. From models/props, two ".." steps reach the content folder and the third
    // leaves it. The looping node lists itself as its child.
    const std::vector<Case> cases = {
        {"missing buffer file",
         [](json& m) { m["buffers"][0]["uri"] = "gone.bin"; },
         {file, "/buffers/0/uri", "a file beside the model", "no file \"models/props/gone.bin\""}},
        {"buffer outside the folder",
         [](json& m) { m["buffers"][0]["uri"] = "../../../secret.bin"; },
         {file, "/buffers/0/uri", "a path inside the content folder",
          "the path \"../../../secret.bin\", which climbs out with \"..\""}},
        {"not glTF 2.0",
         [](json& m) { m["asset"]["version"] = "1.0"; },
         {file, "/asset/version", "\"2.0\" (a glTF 2.0 model)", "the string \"1.0\""}},
        {"entry that is not an object",
         [](json& m) { m["accessors"][1] = 5; },
         {file, "/accessors/1", "an object", "the number 5"}},
        {"index into nothing",
         [](json& m) { m["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 7; },
         {file, "/meshes/0/primitives/0/attributes/POSITION", "an index into /accessors (0 to 2)", "7"}},
        {"accessor of the wrong shape",
         [](json& m) { m["accessors"][0]["type"] = "VEC2"; },
         {file, "/accessors/0", "a VEC3 of floats for POSITION", "VEC2 of floats"}},
        {"accessor past its buffer view",
         [](json& m) { m["accessors"][0]["count"] = 5; },
         {file, "/accessors/0", "5 values inside buffer view 0 (48 bytes)", "values past its end"}},
        {"not a triangle list",
         [](json& m) { m["meshes"][0]["primitives"][0]["mode"] = 1; },
         {file, "/meshes/0/primitives/0/mode", "4 (triangles)", "1 (lines)"}},
        {"vertex index out of range",
         [](json&) {},
         {file, "/meshes/0/primitives/0/indices", "vertex indices below 4", "index 9 at 4"},
         quadBuffer({0, 2, 1, 0, 9, 2})},
        {"broken triangle",
         [](json& m) { m["accessors"][2]["count"] = 5; },
         {file, "/meshes/0/primitives/0/indices", "whole triangles (a multiple of 3 indices)", "5"}},
        {"node loop",
         [](json& m) { m["nodes"][0]["children"] = {0}; },
         {file, "/nodes/0/children/0", "a node not placed before", "node 0 again"}},
        {"paint flag of the wrong kind",
         [](json& m) { m["materials"][0]["extras"]["paintable"] = "no"; },
         {file, "/materials/0/extras/paintable", "true or false", "another value"}},
        {"texture without coordinates",
         [](json& m) { m["meshes"][0]["primitives"][0]["attributes"].erase("TEXCOORD_0"); },
         {file, "/meshes/0/primitives/0/attributes", "TEXCOORD_0 for the texture of material 0", "none"}},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        ContentDir dir;
        dir.writeGoodContent();
        json model = quadModel();
        broken.change(model);
        writeQuad(dir, model, broken.buffer);
        // Comparing the whole list also proves that one mistake doesn't set off further faults
        // about the same model.
        EXPECT_EQ(modelFaults(dir), std::vector<ContentFault>{broken.fault});
    }
}

// A renderer naming a model the folder lacks is a fault of the scene, like any missing asset.
TEST(ModelReader, SceneNamingAMissingModelIsAFault) {
    ContentDir dir;
    dir.writeGoodContent();
    writeQuad(dir, quadModel());
    dir.write("scenes/other.json", R"({"objects": [
        {"name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"model": "props/quad"}}]},
        {"name": "Ghost", "components": [{"type": "MeshRenderer", "fields": {"model": "props/ghost"}}]}]})");
    const auto faults = fw::ContentLibrary::validate(dir.content(), testTypes());
    EXPECT_EQ(faults,
              (std::vector<ContentFault>{{"scenes/other.json", "/objects/1/components/0/fields/model",
                                          "a model from models/", "no model \"props/ghost\"", 3, 87}}));
}

// Buffer and picture URIs are decoded as URIs are: %XX escapes are bytes, and "+" is a plus.
TEST(ModelReader, UrisNameTheFilesTheyDecodeTo) {
    const struct {
        const char* uri;
        const char* file;
    } cases[] = {{"quad+1.bin", "quad+1.bin"}, {"quad%201.bin", "quad 1.bin"}, {"quad%2B1.bin", "quad+1.bin"}};
    for (const auto& named : cases) {
        SCOPED_TRACE(named.uri);
        ContentDir dir;
        dir.writeGoodContent();
        json model = quadModel();
        model["buffers"][0]["uri"] = named.uri;
        // For "quad%201.bin" the picture URI is "skin+quad%201.bin.png" and the file is "skin+quad
        // 1.bin.png", so a literal plus and an escape are tried in one name.
        model["images"][0]["uri"] = std::string("skin+") + named.uri + ".png";
        writeQuad(dir, model);
        dir.write(std::string("models/props/") + named.file, quadBuffer());
        dir.writePicture(std::string("models/props/skin+") + named.file + ".png");
        EXPECT_EQ(modelFaults(dir), std::vector<ContentFault>{});
        const auto library = fw::ContentLibrary::load(dir.content(), testTypes());
        EXPECT_EQ(library->assets().model("props/quad")->shape().primitives[0].texture,
                  std::string("models/props/skin+") + named.file + ".png");
    }
}

namespace {

std::string base64(const std::string& bytes) {
    constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each round turns up to three bytes into four characters. A lone last byte 0x4D gives "TQ==":
    // two characters carry its bits and two pad the group. The quad's 92 bytes leave two over, so
    // its text ends with one "=".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended, which
        // would set bits outside their place in the group.
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= left ? kAlphabet[group >> (18 - 6 * k) & 63] : '=';
    }
    return out;
}

}  // namespace

// A buffer kept in the model as a data URI gives the same triangles as the file beside it; text that
// is not base64 is the URI's fault.
TEST(ModelReader, ReadsABufferKeptInItsDataUri) {
    ContentDir dir;
    dir.writeGoodContent();
    json model = quadModel();
    model["buffers"][0]["uri"] = "data:application/octet-stream;base64," + base64(quadBuffer());
    writeQuad(dir, model);
    EXPECT_EQ(modelFaults(dir), std::vector<ContentFault>{});
    const auto library = fw::ContentLibrary::load(dir.content(), testTypes());
    const fw::MeshPrimitive& piece = library->assets().model("props/quad")->shape().primitives.at(0);
    EXPECT_EQ(piece.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(piece.positions[1], glm::vec3(-1, 1, -1));
    EXPECT_EQ(piece.uvs[2], glm::vec2(1, 1));

    std::string broken = model["buffers"][0]["uri"];
    // The last four characters form the final group, which holds the padding. Counting back five
    // hits the end of the group before it, so a data character is spoiled and the length stays
    // right.
    broken[broken.size() - 5] = '*';
    model["buffers"][0]["uri"] = broken;
    writeQuad(dir, model);
    EXPECT_EQ(modelFaults(dir),
              (std::vector<ContentFault>{{"models/props/quad.gltf", "/buffers/0/uri",
                                          "a base64 data URI of application/octet-stream or application/gltf-buffer",
                                          "another data URI"}}));
}
