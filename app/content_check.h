#pragma once

#include <filesystem>
#include <iosfwd>

// `finwhirl validate`: checks every file and reference of a content folder against the game's types,
// or one scene file with the prefabs and assets of a content folder.
class ContentCheck {
public:
    // Prints one line per fault and a summary; returns 0 for sound content, 1 otherwise.
    static int run(const std::filesystem::path& path, const std::filesystem::path& contentDir,
                   std::ostream& out, std::ostream& err);
};
