#include "bundled_content.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>

namespace {

std::filesystem::path programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    // SDL's base path ends in a separator: its parent is the program's folder itself.
    std::filesystem::path folder = std::filesystem::path(base).parent_path();
    SDL_free(base);
    return folder;
}

bool isFolder(const std::filesystem::path& path) {
    std::error_code failure;
    return std::filesystem::is_directory(path, failure);
}

}  // namespace

std::string BundledContent::folder() {
    if (const char* given = std::getenv("FINWHIRL_CONTENT"); given && *given) return given;
    const std::filesystem::path program = programFolder();
    if (!program.empty()) {
        for (const std::filesystem::path& candidate : {program / "content", program.parent_path() / "content"})
            if (isFolder(candidate)) return candidate.string();
    }
    return FINWHIRL_CONTENT_DIR;
}
