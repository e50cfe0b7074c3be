/*
 * Turns a list of faults into one exception with a joined message.
 */
#include "platform/content/content_error.h"

namespace fw {
namespace {

std::string joinLines(const std::vector<ContentFault>& faults) {
    std::string lines;
    for (const ContentFault& fault : faults) {
        if (!lines.empty()) lines += '\n';
        lines += fault.text();
    }
    return lines;
}

}  // namespace

// The base is initialised before the member, so the message is built before the vector is moved
// from.
ContentError::ContentError(std::vector<ContentFault> faults)
    : std::runtime_error(joinLines(faults)), faults_(std::move(faults)) {}

}  // namespace fw
