/*
 * Picks the content folder from the environment or from the places around the program, looking at
 * the disk anew on each call.
 */
#include "content_location.h"

#include <cstdlib>
#include <system_error>

#include <SDL.h>

namespace {

std::filesystem::path programFolder() {
    char* base = SDL_GetBasePath();
    // With an empty program folder, both candidates below become "content" relative to the working
    // directory.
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

std::filesystem::path defaultContentFolder() {
    if (const char* given = std::getenv("FINWHIRL_CONTENT"); given && *given) return given;
    const std::filesystem::path program = programFolder();
    const std::filesystem::path beside = program / "content";
    // For a program in repo/build, repo/content is taken only if repo/build/content is not a
    // folder.
    if (const std::filesystem::path checkout = program.parent_path() / "content"; !isFolder(beside) && isFolder(checkout))
        return checkout;
    return beside;
}
