/*
 * Finds files below the content root and decides whether a path stays inside it. Two separate
 * checks serve this: writtenPathProblem() looks only at the text of a path and never at the disk,
 * while leadsOutside() follows links on disk and compares the outcome with the root. files()
 * relies on the second, so a link out of the folder becomes a fault and not a result.
 */
#include "platform/content/content_folder.h"

#include <algorithm>
#include <system_error>

namespace fw {
namespace fs = std::filesystem;

ContentFolder::ContentFolder(const fs::path& root) {
    std::error_code error;
    // Links in the root itself are followed because contains() compares it with canonical paths.
    // If that fails, the path is only tidied as text.
    root_ = fs::weakly_canonical(fs::absolute(root), error);
    if (error) root_ = fs::absolute(root).lexically_normal();
}

bool ContentFolder::exists() const {
    std::error_code error;
    return fs::is_directory(root_, error);
}

std::string ContentFolder::relative(const fs::path& file) const {
    const fs::path below = fs::absolute(file).lexically_normal().lexically_relative(root_);
    if (below.empty() || *below.begin() == "..") return file.generic_string();
    return below.generic_string();
}

bool ContentFolder::contains(const fs::path& canonical) const {
    const auto [rootEnd, fileAt] =
        std::mismatch(root_.begin(), root_.end(), canonical.begin(), canonical.end());
    return rootEnd == root_.end();
}

bool ContentFolder::leadsOutside(const fs::path& file) const {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(file, error);
    // A path that cannot be resolved counts as outside.
    return error || !contains(canonical);
}

std::vector<fs::path> ContentFolder::files(std::string_view subfolder, std::string_view extension,
                                           FaultList& faults) const {
    std::vector<fs::path> found;
    const fs::path base = root_ / subfolder;
    std::error_code error;
    if (!fs::is_directory(base, error)) return found;
    if (leadsOutside(base)) {
        faults.add({relative(base), "", kInsideFolder, "a link to a place outside it"});
        return found;
    }
    // Linked folders are not entered: what they hold inside the folder is reached by its own path.
    for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        if (entry.is_symlink(error) && leadsOutside(entry.path())) {
            faults.add({relative(entry.path()), "", kInsideFolder, "a link to a place outside it"});
            continue;
        }
        if (entry.path().extension() == extension && entry.is_regular_file(error))
            found.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps loads and fault lists in the same order
    // between runs.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::string> ContentFolder::writtenPathProblem(std::string_view written) {
    const std::string quoted = "\"" + std::string(written) + "\"";
    if (written.empty()) return "an empty path";
    const fs::path path(written);
    // front() needs the empty case dealt with above. On Windows "/a" has no drive and so is not
    // absolute, hence the test for '/'; the root name catches "C:a".
    if (path.is_absolute() || path.has_root_name() || written.front() == '/')
        return "the absolute path " + quoted;
    for (const fs::path& part : path) {
        if (part == "..") return "the path " + quoted + ", which climbs out with \"..\"";
    }
    if (written.find('\\') != std::string_view::npos) return "the path " + quoted + " with a backslash";
    return std::nullopt;
}

}  // namespace fw
