#pragma once

#include <stdexcept>
#include <vector>

#include "platform/content/content_fault.h"

namespace fw {

// Content that cannot be loaded: every fault found, one per line in what().
class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<ContentFault> faults);
    const std::vector<ContentFault>& faults() const { return faults_; }

private:
    std::vector<ContentFault> faults_;
};

}  // namespace fw
