#pragma once

#include <iosfwd>

// The `finwhirl` command line: run, play, validate and settings.
class CommandLine {
public:
    // Returns the process exit status. processEnds: the process exits once the command is done, so
    // what a run built is left for the exit to give back (see RunOptions::processEnds).
    static int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   bool processEnds = false);
};
