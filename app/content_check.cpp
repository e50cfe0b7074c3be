/*
 * Turns the path given to validate into a printed list of faults and an exit status. The path's
 * kind picks the whole-folder or the single-scene check, and both end in the same report.
 */
#include "content_check.h"

#include <ostream>

#include "game_types.h"
#include "platform/content/content_library.h"

namespace {

int report(const std::vector<fw::ContentFault>& faults, const std::string& checked, std::ostream& out) {
    for (const fw::ContentFault& fault : faults) out << fault.text() << '\n';
    if (faults.empty()) {
        out << checked << ": no faults\n";
        return 0;
    }
    out << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in " << checked << '\n';
    return 1;
}

}  // namespace

int ContentCheck::run(const std::filesystem::path& path, const std::filesystem::path& contentDir,
                      std::ostream& out, std::ostream& err) {
    std::error_code error;
    // With an error code passed in, the test returns false instead of throwing, so a path that
    // cannot be examined is reported as missing.
    if (!std::filesystem::exists(path, error)) {
        err << "finwhirl validate: " << path.string() << ": no such file\n";
        return 1;
    }
    if (std::filesystem::is_directory(path, error))
        return report(fw::ContentLibrary::validate(path, gameTypes()), path.string(), out);
    return report(fw::ContentLibrary::validateSceneFile(contentDir, gameTypes(), path), path.string(), out);
}
