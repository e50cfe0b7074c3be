/*
 * Checks that validating broken content gives exactly the expected fault text. One test walks a
 * folder of stored cases, each paired with a .fault file; the other writes its cases into a new
 * content folder as it runs. Both join the faults into one string, a line for each, and compare it
 * whole, so a missing, extra or reordered fault fails, as does a shifted line or column. Content
 * without faults gives an empty string.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bundled_content.h"
#include "content_fixture.h"
#include "game_types.h"
#include "platform/content/content_library.h"

namespace {

namespace fs = std::filesystem;

// The broken content beside this file, in the tree whose content folder ctest names.
fs::path brokenCorpus() {
    // The variable should name the folder without a trailing slash, since parent_path() would then
    // strip only the slash. The fallback "content" has an empty parent, which makes the corpus
    // "tests/content/broken" under the working directory.
    const char* content = std::getenv("FINWHIRL_CONTENT");
    return fs::path(content ? content : "content").parent_path() / "tests" / "content" / "broken";
}

// Worked out before main runs, so the environment has to be set before the program starts.
const fs::path kCorpus = brokenCorpus();

// An empty .fault file gives an empty string, which means no faults expected. An unreadable one
// gives the same, so the caller checks first that the file exists.
std::string expectedFaults(const fs::path& faultFile) {
    std::ifstream in(faultFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The faults as validate prints them, with file names relative to the corpus.
std::string faultsOf(const fs::path& item) {
    // A folder is validated as a complete content folder; a single file is validated as a scene
    // against the bundled content.
    const std::vector<fw::ContentFault> faults =
        fs::is_directory(item)
            ? fw::ContentLibrary::validate(item, gameTypes())
            : fw::ContentLibrary::validateSceneFile(BundledContent::folder(), gameTypes(), item);
    // Cutting the prefix keeps the stored texts the same wherever the tree lies. Names outside the
    // corpus stay as they are.
    const std::string prefix = kCorpus.generic_string() + "/";
    std::string text;
    for (fw::ContentFault fault : faults) {
        if (fault.file.starts_with(prefix)) fault.file.erase(0, prefix.size());
        text += fault.text() + "\n";
    }
    return text;
}

}  // namespace

TEST(BrokenContent, EveryCaseGivesExactlyItsFaults) {
    int cases = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kCorpus)) {
        const fs::path item = entry.path();
        // The .fault files are reached through their cases, and .md files are notes, not cases.
        if (item.extension() == ".fault" || item.extension() == ".md") continue;
        // "x.json" and a folder "x" both map to "x.fault", so two cases must not share a stem.
        const fs::path faultFile = fs::path(item).replace_extension(".fault");
        ASSERT_TRUE(fs::exists(faultFile)) << item << " has no .fault file";
        EXPECT_EQ(faultsOf(item), expectedFaults(faultFile)) << item.filename();
        ++cases;
    }
    // An empty corpus would otherwise pass without having checked anything.
    EXPECT_GT(cases, 0) << "no cases in " << kCorpus;
}

namespace {

// A content folder with one scene and nothing in it, for the cases too big or too odd to commit.
void writeEmptyGame(const content_test::ContentDir& dir) {
    // Gives no faults by itself, so whatever is reported comes from the files a case adds.
    dir.write("build.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"}]})");
    dir.write("scenes/main.json", R"({"objects": []})");
}

// One triangle in "models/x.gltf", its buffer in "models/<buffer>" and, when given, a texture.
nlohmann::json triangleModel(std::uint64_t byteLength = 36, const std::string& texture = "") {
    // The json type keeps its keys sorted and dump() writes one line, so the columns in the
    // expected faults, such as 1:174, depend on this text. Adding or renaming a member moves them.
    // The 36 bytes are 3 vertices of 3 floats of 4 bytes.
    nlohmann::json model = nlohmann::json::parse(R"({
      "asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
      "bufferViews": [{"buffer": 0, "byteLength": 36}],
      "buffers": [{"uri": "x.bin"}]})");
    // Changes only the length the model declares; the view still covers 36 bytes and the file is
    // written separately.
    model["buffers"][0]["byteLength"] = byteLength;
    if (!texture.empty()) {
        model["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] = 1;
        model["meshes"][0]["primitives"][0]["material"] = 0;
        // Shares the view with the positions: 3 pairs of floats take 24 of its 36 bytes, so the
        // buffer need not grow.
        model["accessors"][1] = {{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}};
        model["materials"] = nlohmann::json::parse(R"([{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}])");
        model["textures"] = nlohmann::json::parse(R"([{"source": 0}])");
        model["images"] = {{{"uri", texture}}};
    }
    return model;
}

std::string faultTexts(const fs::path& content) {
    std::string text;
    for (const fw::ContentFault& fault : fw::ContentLibrary::validate(content, gameTypes()))
        text += fault.text() + "\n";
    return text;
}

}  // namespace

// Made when the test runs: a chain of 100 000 nodes, a buffer file of 3 GB that takes no disk, and
// pipes where files belong (reading a pipe would wait for ever).
TEST(BrokenContent, HugeFilesAndPipesAreFaultsWithoutBeingRead) {
    struct Case {
        const char* what;
        std::function<void(const content_test::ContentDir&)> write;
        std::string faults;
    };
    const auto pipe = [](const content_test::ContentDir& dir, const char* file) {
        // A failed assertion here leaves only this lambda; the case carries on and is still
        // validated.
        ASSERT_EQ(mkfifo((dir.content() / file).c_str(), 0600), 0);
    };
    const std::vector<Case> cases = {
        {"chain of 100000 nodes",
         [](const content_test::ContentDir& dir) {
             nlohmann::json model = triangleModel();
             model["nodes"] = nlohmann::json::array();
             // Each node has the next as its only child. These 99999 links and the mesh node at
             // the end make 100000, ten times the limit.
             for (int i = 0; i < 99999; ++i) model["nodes"].push_back({{"children", {i + 1}}});
             model["nodes"].push_back({{"mesh", 0}});
             dir.write("models/x.gltf", model.dump());
             dir.write("models/x.bin", std::string(36, '\0'));
         },
         "models/x.gltf:1:259: /nodes: expected at most 10000 nodes, found 100000 nodes\n"},
        {"3 GB buffer",
         [](const content_test::ContentDir& dir) {
             dir.write("models/x.gltf", triangleModel(3'000'000'000).dump());
             dir.write("models/x.bin", "");
             // resize_file needs an existing file, hence the empty write before it.
             fs::resize_file(dir.content() / "models/x.bin", 3'000'000'000);
         },
         "models/x.gltf:1:174: /buffers/0/byteLength: expected at most 67108864 bytes in all of a model's "
         "buffers, found 3000000000\n"},
        {"3 GB file holding a small buffer",
         [](const content_test::ContentDir& dir) {
             // The model declares just 36 bytes. What counts against the limit is the declared
             // length, not the size of the file, so no fault is expected.
             dir.write("models/x.gltf", triangleModel().dump());
             dir.write("models/x.bin", "");
             fs::resize_file(dir.content() / "models/x.bin", 3'000'000'000);
         },
         ""},
        {"pipe for a buffer",
         [&](const content_test::ContentDir& dir) {
             dir.write("models/x.gltf", triangleModel().dump());
             pipe(dir, "models/x.bin");
         },
         "models/x.gltf:1:183: /buffers/0/uri: expected a buffer file beside the model, found \"models/x.bin\", "
         "which is not a regular file\n"},
        {"pipe for a model's texture",
         [&](const content_test::ContentDir& dir) {
             dir.write("models/x.gltf", triangleModel(36, "skin.png").dump());
             // The buffer is a proper file here, leaving the picture as the only fault.
             dir.write("models/x.bin", std::string(36, '\0'));
             pipe(dir, "models/skin.png");
         },
         "models/x.gltf:1:342: /materials/0/pbrMetallicRoughness/baseColorTexture: expected a PNG or JPEG "
         "picture file, found \"models/skin.png\", which is not a regular file\n"},
        {"pipe for a material's texture",
         [&](const content_test::ContentDir& dir) {
             dir.write("materials/m.json", R"({"hull": {"texture": "skin.png"}})");
             pipe(dir, "skin.png");
         },
         "materials/m.json:1:22: /hull/texture: expected a PNG or JPEG picture file, found \"skin.png\", which "
         "is not a regular file\n"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        // A new folder for each case, because the cases reuse the same file names.
        content_test::ContentDir dir;
        writeEmptyGame(dir);
        broken.write(dir);
        EXPECT_EQ(faultTexts(dir.content()), broken.faults);
    }
}
