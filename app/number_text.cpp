/*
 * Reads a text as one number and gives it back only when the whole text was used and the value is
 * finite.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

std::optional<double> finiteNumber(std::string_view text) {
    double value = 0.0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading stops at the first character that cannot continue the number, so "2x" succeeds with
    // end short of the text's end.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
    // Without floating-point from_chars (the browser build's library), a stream in the classic locale
    // reads the same numbers.
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    in >> std::noskipws >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
#endif
    // from_chars also reads "inf" and "nan".
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}
