#pragma once

#include <cstdlib>
#include <filesystem>

// The bundled content folder the tests run against.
namespace bundled_test {

inline std::filesystem::path bundledContent() {
    const char* dir = std::getenv("FINWHIRL_CONTENT");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("content");
}

}  // namespace bundled_test
