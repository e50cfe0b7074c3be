#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/content_folder.h"
#include "platform/content/fault_list.h"

namespace fw {

// One parsed JSON file of the content, with its name for faults (relative to the content folder, or
// as given for a file outside it) and its text, so that faults found later can say where they are.
struct JsonDocument {
    std::string file;
    nlohmann::json root;
    std::string text;

    // Content files are small; these keep a broken or hostile one from taking the machine down.
    static constexpr std::uintmax_t kMaxBytes = 8u << 20;
    static constexpr std::size_t kMaxDepth = 128;

    // Reads and parses a file. Anything that keeps it from being read becomes one fault: a file that
    // is too big, a NUL byte, a syntax error, a number no double holds, nesting deeper than kMaxDepth,
    // a key given twice in one object. Never throws for what the file holds.
    static std::optional<JsonDocument> read(const ContentFolder& folder, const std::filesystem::path& path,
                                            FaultList& faults);
    // The same for a text already in memory.
    static std::optional<JsonDocument> parse(std::string file, std::string text, FaultList& faults);

    // Gives the faults found in this document their line and column.
    void placeFaults(FaultList& faults) const;
};

}  // namespace fw
