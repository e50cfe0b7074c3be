#include "bundled_content.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#endif

namespace {

// Read from the system on the desktop, so finding the content does not load SDL (a headless run
// never needs it).
std::filesystem::path programFolder() {
#ifdef __EMSCRIPTEN__
    char* base = SDL_GetBasePath();
    if (!base) return {};
    // SDL's base path ends in a separator: its parent is the program's folder itself.
    std::filesystem::path folder = std::filesystem::path(base).parent_path();
    SDL_free(base);
    return folder;
#else
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    return failure ? std::filesystem::path() : program.parent_path();
#endif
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
