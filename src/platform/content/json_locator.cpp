/*
 * Turns JSON pointers into lines and columns by scanning the text itself. locate() merges the
 * pointers into a tree of tokens, then scanValue, scanObject and scanArray walk text and tree
 * together, while skipValue passes over values with nothing wanted inside. They share the cursor
 * at_, which must stand on a value's first character when its scan begins. at_ can run past the
 * end of the text, so it is compared with the size before a character is read.
 */
#include "platform/content/json_locator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace fw {
namespace {

// "/children/0/a~1b" -> {"children", "0", "a/b"}.
std::vector<std::string> tokensOf(std::string_view pointer) {
    std::vector<std::string> tokens;
    std::size_t start = 1;
    // The bound is inclusive so that a trailing slash yields an empty last token: "/a/" gives "a"
    // and "". An empty pointer gives no tokens and so names the root.
    while (start <= pointer.size() && !pointer.empty()) {
        const std::size_t slash = std::min(pointer.find('/', start), pointer.size());
        std::string token;
        for (std::size_t i = start; i < slash; ++i) {
            if (pointer[i] == '~' && i + 1 < slash) {
                token += pointer[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                token += pointer[i];
            }
        }
        tokens.push_back(std::move(token));
        start = slash + 1;
    }
    return tokens;
}

}  // namespace

// A pointer that leads to no value is absent from the result. The tree refers to the caller's
// strings, which must stay put during the scan.
std::map<std::string, TextPlace> JsonLocator::locate(const std::vector<std::string>& pointers) {
    Node root;
    for (const std::string& pointer : pointers) {
        Node* node = &root;
        for (const std::string& token : tokensOf(pointer)) node = &node->children[token];
        node->pointer = &pointer;
    }
    found_.clear();
    at_ = 0;
    skipBlanks();
    scanValue(&root);
    return std::move(found_);
}

TextPlace JsonLocator::placeOf(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const auto before = text_.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n');
    const int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return {line, static_cast<int>(column)};
}

void JsonLocator::scanValue(const Node* node) {
    // Recorded before descending, so a container and a value inside it can both be wanted.
    if (node && node->pointer) found_[*node->pointer] = placeOf(at_);
    if (!node || node->children.empty() || at_ >= text_.size()) return skipValue();
    if (text_[at_] == '{') return scanObject(*node);
    if (text_[at_] == '[') return scanArray(*node);
    skipValue();
}

void JsonLocator::scanObject(const Node& node) {
    ++at_;
    skipBlanks();
    while (at_ < text_.size() && text_[at_] != '}') {
        const std::string key = readKey();
        skipBlanks();
        ++at_;  // ':'
        skipBlanks();
        const auto child = node.children.find(key);
        scanValue(child == node.children.end() ? nullptr : &child->second);
        skipSeparator();
    }
    ++at_;
}

void JsonLocator::scanArray(const Node& node) {
    ++at_;
    skipBlanks();
    for (std::size_t index = 0; at_ < text_.size() && text_[at_] != ']'; ++index) {
        const std::size_t start = at_;
        const auto child = node.children.find(std::to_string(index));
        scanValue(child == node.children.end() ? nullptr : &child->second);
        skipSeparator();
        if (at_ == start) ++at_;  // text that is not JSON past a fault: step over it
    }
    ++at_;
}

// Skips one value of any depth without recursing: strings are stepped over whole, brackets counted.
void JsonLocator::skipValue() {
    int open = 0;
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '"') {
            skipString();
        } else if (c == '{' || c == '[') {
            ++open;
            ++at_;
        } else if (c == '}' || c == ']') {
            // A closer that was not opened here belongs to the enclosing container and is left for
            // the caller; a number right before ']' ends this way.
            if (open == 0) return;
            --open;
            ++at_;
        } else if (c == ',' && open == 0) {
            return;
        } else {
            ++at_;
        }
        if (open == 0 && (c == '"' || c == '}' || c == ']')) return;
    }
}

void JsonLocator::skipString() {
    ++at_;
    while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
    ++at_;
}

std::string JsonLocator::readKey() {
    const std::size_t start = at_;
    skipString();
    const std::string_view quoted = text_.substr(start, std::min(at_, text_.size()) - start);
    if (quoted.size() < 2) return {};
    if (quoted.find('\\') == std::string_view::npos) return std::string(quoted.substr(1, quoted.size() - 2));
    // Past a fault the text need not be JSON: a broken escape is matched as written.
    const auto decoded = nlohmann::json::parse(quoted, nullptr, false);
    return decoded.is_string() ? decoded.get<std::string>() : std::string(quoted);
}

void JsonLocator::skipSeparator() {
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == ',') ++at_;
    skipBlanks();
}

void JsonLocator::skipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
        ++at_;
}

}  // namespace fw
