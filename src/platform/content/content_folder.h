#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/fault_list.h"

namespace fw {

// The content folder on disk. Everything content names stays inside it: written paths may not be
// absolute or climb out with "..", and files reached through links must still lie inside once
// canonicalised.
class ContentFolder {
public:
    explicit ContentFolder(const std::filesystem::path& root);

    const std::filesystem::path& root() const { return root_; }
    bool exists() const;
    // "scenes/main_menu.json" for a file below the root; a file elsewhere keeps the path it was given by.
    std::string relative(const std::filesystem::path& file) const;

    // The files below a subfolder with the given extension, in name order. A link that leads out of
    // the folder is a fault, and the file is skipped.
    std::vector<std::filesystem::path> files(std::string_view subfolder, std::string_view extension,
                                             FaultList& faults) const;

    // What is wrong with a path written in content ("an absolute path ..."), or nothing.
    static std::optional<std::string> writtenPathProblem(std::string_view written);
    static constexpr const char* kInsideFolder = "a path inside the content folder";
    // Whether a file, once its links are followed, lies outside the folder.
    bool leadsOutside(const std::filesystem::path& file) const;

private:
    bool contains(const std::filesystem::path& canonical) const;

    std::filesystem::path root_;
};

}  // namespace fw
