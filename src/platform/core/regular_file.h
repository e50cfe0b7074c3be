#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace fw {

// Reads files named by content, and only regular ones: a pipe, a device or a folder is never read
// (opening a FIFO for reading would wait for a writer that never comes), and no more bytes are read
// than the caller asks for, whatever the file's size.
class RegularFile {
public:
    // The file's size and its first bytes, or why it could not be read.
    struct Contents {
        std::string bytes;
        std::uintmax_t size = 0;
        // "" when read; else kMissing, "is not a regular file" or "cannot be read".
        std::string problem;
    };
    static constexpr const char* kMissing = "does not exist";

    // Up to `upTo` bytes from the start of the file.
    static Contents read(const std::filesystem::path& file, std::uintmax_t upTo);
};

}  // namespace fw
