#pragma once

#include <stdexcept>

namespace fw {

// Raised by SettingsStore when the settings file cannot be opened, is damaged, or a read or write fails.
// what() always names the file (or the in-memory store) and says what went wrong.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace fw
