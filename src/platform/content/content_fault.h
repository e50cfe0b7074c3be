#pragma once

#include <string>

namespace fw {

// One problem in the content folder: the file (relative to the folder), the JSON pointer of the value
// inside it (empty for the whole file), what belongs there and what was found instead, and where the
// value starts in the file's text (line and column from 1; 0 when not known).
struct ContentFault {
    std::string file;
    std::string pointer;
    std::string expected;
    std::string found;
    int line = 0;
    int column = 0;

    // "file:line:column: pointer: expected X, found Y"; the place is left out when not known and the
    // pointer when it names the whole file.
    std::string text() const;
    bool operator==(const ContentFault&) const = default;
};

}  // namespace fw
