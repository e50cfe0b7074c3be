#pragma once

#include <stdexcept>
#include <string>

namespace fw {

// A value that does not fit the field it is meant for. The content loader adds the file and the JSON
// pointer of the value.
class FieldError : public std::runtime_error {
public:
    FieldError(std::string expected, std::string found)
        : std::runtime_error("expected " + expected + ", found " + found),
          expected_(std::move(expected)),
          found_(std::move(found)) {}
    const std::string& expected() const { return expected_; }
    const std::string& found() const { return found_; }

private:
    std::string expected_;
    std::string found_;
};

}  // namespace fw
