#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_folder.h"
#include "platform/content/fault_list.h"

namespace fw {

// The checks on a glTF model's JSON before anything of it is read or built, so that each fault can say
// where it lies and none is left to the glTF library: objects where objects belong, the fields the
// reader needs, indices into something, the limits below, and the buffer files, named by URIs decoded
// the way they are opened and read only as far as their byteLength once they are known to lie inside
// the content folder.
class ModelChecker {
public:
    using Pointer = nlohmann::json::json_pointer;

    static constexpr std::size_t kMaxNodes = 10000;
    static constexpr std::size_t kMaxDepth = 64;           // nodes below a scene's root
    static constexpr std::uint64_t kMaxValues = 1u << 20;  // in one accessor
    static constexpr std::uint64_t kMaxBufferBytes = 64u << 20;  // all of a model's buffers together

    ModelChecker(const ContentFolder& folder, const std::filesystem::path& file, FaultList& faults);

    // Runs every check; true when nothing was at fault.
    bool check(const nlohmann::json& root);
    // The bytes of each buffer (read from its file or decoded from its data URI), and the path or data URI of each picture ("" for one kept in a buffer
    // view), by index.
    std::vector<std::string>& buffers() { return buffers_; }
    const std::vector<std::string>& images() const { return images_; }

    // The path a URI names once its %XX escapes are decoded ("+" is a plus, as in any URI), or nothing
    // when an escape is broken or decodes to a NUL.
    static std::optional<std::string> decodedUri(std::string_view uri);
    static bool isDataUri(std::string_view uri);
    static constexpr const char* kEscapes = "a URI whose every % starts a two-digit hex escape other than %00";

    void fault(const Pointer& where, std::string expected, std::string found);
    bool faulty() const { return faulty_; }
    const std::string& file() const { return file_; }

private:
    void checkShape(const nlohmann::json& root);
    void checkVersion(const nlohmann::json& root);
    void checkIndex(const nlohmann::json& root, const nlohmann::json& value, const Pointer& where,
                    const char* into);
    void checkFields(const nlohmann::json& root);
    void checkViews(const nlohmann::json& root);  // each inside its buffer, by their byteLengths
    void checkDepth(const nlohmann::json& root);
    void decodeImageUris(const nlohmann::json& root);
    void readBuffers(const nlohmann::json& root);
    void readBuffer(const nlohmann::json& buffer, std::size_t index, std::uint64_t& total);
    // Keeps the bytes a sound data URI holds.
    void checkDataUri(const std::string& uri, std::uint64_t byteLength, const Pointer& where, std::string& bytes);

    const ContentFolder& folder_;
    std::filesystem::path path_;
    std::string file_;
    FaultList& faults_;
    bool faulty_ = false;
    std::vector<std::string> buffers_;
    std::vector<std::string> images_;
};

}  // namespace fw
