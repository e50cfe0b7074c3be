/*
 * Judges a written picture path in two stages: the path itself, first as text and then for links
 * that lead outside the content folder, and after that the file, read or scanned once with its
 * verdict kept in checked_.
 */
#include "platform/content/picture_check.h"

#include <variant>

#include "platform/core/regular_file.h"
#include "platform/render/picture_file.h"

namespace fw {

std::optional<PictureCheck::Fault> PictureCheck::problem(const std::filesystem::path& base,
                                                         std::string_view written) {
    if (const auto outside = ContentFolder::writtenPathProblem(written))
        return Fault{ContentFolder::kInsideFolder, *outside};
    const std::filesystem::path file = (base / written).lexically_normal();
    if (folder_.leadsOutside(file)) return Fault{ContentFolder::kInsideFolder, "a link to a place outside it"};
    // Normalizing has made "a/../b.png" and "b.png" one key here. An empty verdict is stored as
    // well, so a good file is not read a second time.
    const auto [at, fresh] = checked_.try_emplace(file);
    if (fresh) at->second = fileProblem(file);
    return at->second;
}

std::optional<PictureCheck::Fault> PictureCheck::fileProblem(const std::filesystem::path& file) {
    const std::optional<std::string> problem = depth_ == Depth::Chunks ? PictureFile::problem(file) : [&] {
        const auto read = PictureFile::read(file);
        const auto* found = std::get_if<std::string>(&read);
        return found ? std::optional<std::string>(*found) : std::nullopt;
    }();
    if (!problem) return std::nullopt;
    const std::string name = "\"" + folder_.relative(file) + "\"";
    if (*problem == RegularFile::kMissing) return Fault{kPicture, "no file " + name};
    return Fault{kPicture, name + ", which " + *problem};
}

}  // namespace fw
