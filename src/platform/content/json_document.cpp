#include "platform/content/json_document.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fw {
namespace {

// "line 3, column 6: unexpected number literal; expected ':'" for the byte a parse stopped at.
std::string syntaxErrorAt(const std::string& text, const nlohmann::json::parse_error& error) {
    const std::size_t stop = std::min<std::size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
    const auto lines = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(stop), '\n');
    const std::size_t lineStart = text.rfind('\n', stop == 0 ? 0 : stop - 1);
    const std::size_t column = lineStart == std::string::npos || stop == 0 ? stop + 1 : stop - lineStart;
    std::string reason = error.what();
    const std::size_t dash = reason.find(" - ");
    reason = dash == std::string::npos ? reason : reason.substr(dash + 3);
    return "a syntax error at line " + std::to_string(lines + 1) + ", column " + std::to_string(column) +
           " (" + reason + ")";
}

}  // namespace

std::optional<JsonDocument> JsonDocument::read(const ContentFolder& folder, const std::filesystem::path& path,
                                               FaultList& faults) {
    const std::string file = folder.relative(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        faults.add({file, "", "a readable file", "a file that cannot be opened"});
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return JsonDocument{file, nlohmann::json::parse(text.str())};
    } catch (const nlohmann::json::parse_error& error) {
        faults.add({file, "", "valid JSON", syntaxErrorAt(text.str(), error)});
    }
    return std::nullopt;
}

}  // namespace fw
