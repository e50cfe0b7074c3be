#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/content_folder.h"

namespace fw {

// Checks the picture files content names the way the renderer will open them: a path inside the
// content folder, a regular file, a PNG or JPEG no larger than the renderer takes, decoded whole (or,
// at a launch, a PNG's chunks found whole) so that a file cut short is found at load and not at the
// first frame that draws it. Each file is checked once however many names lead to it.
class PictureCheck {
public:
    struct Fault {
        std::string expected;
        std::string found;
    };

    enum class Depth { Decoded, Chunks };

    explicit PictureCheck(const ContentFolder& folder, Depth depth = Depth::Decoded)
        : folder_(folder), depth_(depth) {}

    // What is wrong with the picture `written` names, read from `base` (the content folder for a
    // material, the model's folder for a model), or nothing.
    std::optional<Fault> problem(const std::filesystem::path& base, std::string_view written);

    const std::filesystem::path& root() const { return folder_.root(); }

    static constexpr const char* kPicture = "a PNG or JPEG picture file";

private:
    std::optional<Fault> fileProblem(const std::filesystem::path& file);

    const ContentFolder& folder_;
    Depth depth_;
    std::map<std::filesystem::path, std::optional<Fault>> checked_;
};

}  // namespace fw
