#pragma once

#include <optional>
#include <string_view>

// A finite decimal number written out in full ("2", "-0.5", "1e3"): no sign '+', no spaces around it,
// nothing after it. Empty for anything else.
std::optional<double> finiteNumber(std::string_view text);
