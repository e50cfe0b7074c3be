#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_fault.h"
#include "platform/content/json_path.h"

namespace fw {

// Collects content faults in the order found. A prefab used many times shows the same problem at
// each use; it is kept once.
class FaultList {
public:
    void add(ContentFault fault);
    void add(const std::string& file, const JsonPath& at, std::string expected, std::string found);
    void append(const FaultList& other);

    bool empty() const { return faults_.empty(); }
    const std::vector<ContentFault>& faults() const { return faults_; }
    // The faults of a file that have no line and column yet, to be given them.
    std::vector<ContentFault*> unplaced(std::string_view file);

private:
    std::vector<ContentFault> faults_;
};

}  // namespace fw
