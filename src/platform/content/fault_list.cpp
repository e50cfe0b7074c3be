#include "platform/content/fault_list.h"

#include <algorithm>

namespace fw {

void FaultList::add(ContentFault fault) {
    if (std::find(faults_.begin(), faults_.end(), fault) == faults_.end())
        faults_.push_back(std::move(fault));
}

void FaultList::add(const std::string& file, const nlohmann::json::json_pointer& pointer,
                    std::string expected, std::string found) {
    add(ContentFault{file, pointer.to_string(), std::move(expected), std::move(found)});
}

void FaultList::append(const FaultList& other) {
    for (const ContentFault& fault : other.faults_) add(fault);
}

}  // namespace fw
