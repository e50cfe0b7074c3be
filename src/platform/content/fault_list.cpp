/*
 * Gathers faults in the order they arrive and drops any equal to one already kept; the
 * field-by-field add and append both go through that same check.
 */
#include "platform/content/fault_list.h"

#include <algorithm>

namespace fw {

void FaultList::add(ContentFault fault) {
    if (std::find(faults_.begin(), faults_.end(), fault) == faults_.end())
        faults_.push_back(std::move(fault));
}

void FaultList::add(const std::string& file, const JsonPath& at, std::string expected, std::string found) {
    add(ContentFault{file, at.to_string(), std::move(expected), std::move(found)});
}

void FaultList::append(const FaultList& other) {
    for (const ContentFault& fault : other.faults_) add(fault);
}

// The pointers reach into faults_, so a later add may reallocate and leave them dangling.
std::vector<ContentFault*> FaultList::unplaced(std::string_view file) {
    std::vector<ContentFault*> found;
    for (ContentFault& fault : faults_)
        if (fault.file == file && fault.line == 0) found.push_back(&fault);
    return found;
}

}  // namespace fw
