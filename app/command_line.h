#pragma once

#include <iosfwd>

// The `finwhirl` command line: run, play, validate and settings.
class CommandLine {
public:
    // Returns the process exit status.
    static int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};
