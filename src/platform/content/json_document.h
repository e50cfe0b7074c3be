#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/content_folder.h"
#include "platform/content/fault_list.h"

namespace fw {

// One parsed JSON file of the content folder, with its name relative to the folder for faults.
struct JsonDocument {
    std::string file;
    nlohmann::json root;

    // Reads and parses a file; a syntax error becomes a fault with its line and column.
    static std::optional<JsonDocument> read(const ContentFolder& folder, const std::filesystem::path& path,
                                            FaultList& faults);
};

}  // namespace fw
