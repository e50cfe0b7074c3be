#pragma once

#include <string>

namespace fw {

// One problem in the content folder: the file (relative to the folder), the JSON pointer of the value
// inside it (empty for the whole file), what belongs there and what was found instead.
struct ContentFault {
    std::string file;
    std::string pointer;
    std::string expected;
    std::string found;

    // "file: pointer: expected X, found Y" (the pointer is left out when it names the whole file).
    std::string text() const;
    bool operator==(const ContentFault&) const = default;
};

}  // namespace fw
