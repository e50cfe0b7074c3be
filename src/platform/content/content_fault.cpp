#include "platform/content/content_fault.h"

namespace fw {

std::string ContentFault::text() const {
    const std::string where = pointer.empty() ? file : file + ": " + pointer;
    return where + ": expected " + expected + ", found " + found;
}

}  // namespace fw
