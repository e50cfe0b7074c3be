#pragma once

#include <exception>

namespace fw {

// Thrown while resolving a reference to content that is broken and already has its fault (an
// animator file with errors, an object inside a prefab that could not be read): whoever catches it
// adds no second fault for the same mistake.
class ReportedFault : public std::exception {
public:
    const char* what() const noexcept override { return "a fault reported where it was found"; }
};

}  // namespace fw
