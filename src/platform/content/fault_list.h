#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_fault.h"

namespace fw {

// Collects content faults in the order found. A prefab used many times shows the same problem at
// each use; it is kept once.
class FaultList {
public:
    void add(ContentFault fault);
    void add(const std::string& file, const nlohmann::json::json_pointer& pointer, std::string expected,
             std::string found);
    void append(const FaultList& other);

    bool empty() const { return faults_.empty(); }
    const std::vector<ContentFault>& faults() const { return faults_; }

private:
    std::vector<ContentFault> faults_;
};

}  // namespace fw
