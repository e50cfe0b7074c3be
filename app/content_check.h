#pragma once

#include <filesystem>
#include <iosfwd>

// `finwhirl validate`: checks every file and reference of a content folder against the game's types.
class ContentCheck {
public:
    // Prints one line per fault and a summary; returns 0 for sound content, 1 otherwise.
    static int run(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);
};
