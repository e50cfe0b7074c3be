#include "content_check.h"

#include <ostream>

#include "game_types.h"
#include "platform/content/content_library.h"

int ContentCheck::run(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    if (!std::filesystem::is_directory(dir)) {
        err << "finwhirl validate: " << dir.string() << " is not a folder\n";
        return 1;
    }
    const std::vector<fw::ContentFault> faults = fw::ContentLibrary::validate(dir, gameTypes());
    for (const fw::ContentFault& fault : faults) out << fault.text() << '\n';
    if (faults.empty()) {
        out << dir.string() << ": no faults\n";
        return 0;
    }
    out << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in " << dir.string() << '\n';
    return 1;
}
