/*
 * Puts a fault into one line, such as "build.json: expected the build list of scenes, found no
 * such file".
 */
#include "platform/content/content_fault.h"

namespace fw {

std::string ContentFault::text() const {
    std::string where = file;
    if (line > 0) where += ":" + std::to_string(line) + ":" + std::to_string(column);
    if (!pointer.empty()) where += ": " + pointer;
    return where + ": expected " + expected + ", found " + found;
}

}  // namespace fw
