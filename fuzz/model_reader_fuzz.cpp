// libFuzzer target: any bytes as a glTF model, read as the content loader reads models, beside a
// buffer and a picture it may name. Whatever the bytes hold, reading gives faults or a model and
// returns; it never crashes, hangs, runs out of stack or reads a file outside the folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/content_folder.h"
#include "platform/content/fault_list.h"
#include "platform/content/model_reader.h"
#include "platform/render/picture.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A content folder of its own, with "models/tri.bin" (a triangle and its texture coordinates, as the
// seeds name it), "models/x.bin" (2048 bytes) and "models/skin.png".
fs::path makeFolder() {
    char name[] = "/tmp/model_reader_fuzz.XXXXXX";
    const fs::path root = mkdtemp(name);
    fs::create_directories(root / "models");
    const float triangle[] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    writeFile(root / "models/tri.bin", std::string(reinterpret_cast<const char*>(triangle), sizeof triangle));
    writeFile(root / "models/x.bin", std::string(2048, '\0'));
    fw::Picture picture;
    picture.size = {4, 4};
    picture.rgba.assign(64, 128);
    picture.savePng(root / "models/skin.png");
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = makeFolder();
    static const fw::ContentFolder folder(root);
    const fs::path model = root / "models/x.gltf";
    writeFile(model, std::string(reinterpret_cast<const char*>(data), size));
    fw::FaultList faults;
    fw::ModelReader::read(folder, model, faults);
    return 0;
}
