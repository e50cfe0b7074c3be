#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "balance_sweep.h"

// `finwhirl balance`: the sweep on a content folder, printed as a table and written as CSV and a chart.
// With check, a level the brisk bot cannot win or the slow bot cannot lose fails it (exit status 1).
class BalanceCommand {
public:
    struct Arguments {
        std::filesystem::path contentDir;
        BalanceSweep::Options sweep;
        std::optional<std::filesystem::path> csv;
        std::optional<std::filesystem::path> svg;
        std::optional<std::filesystem::path> trials;
        bool check = false;
    };

    static int run(const Arguments& arguments, std::ostream& out, std::ostream& err);
};
