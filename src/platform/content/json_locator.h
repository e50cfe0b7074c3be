#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// Line and column of a place in a JSON text, both counted from 1 (columns in bytes).
struct TextPlace {
    int line = 0;
    int column = 0;
};

// Finds where the values named by JSON pointers start in the text they were parsed from, in one pass
// over the text that descends only into the objects and arrays on the way to a wanted value. Where a
// key appears twice in one object the later one is found. The text must be valid JSON up to the last
// wanted value; past it, whatever it holds is stepped over.
class JsonLocator {
public:
    explicit JsonLocator(std::string_view text) : text_(text) {}

    std::map<std::string, TextPlace> locate(const std::vector<std::string>& pointers);
    // The line and column of a byte offset.
    TextPlace placeOf(std::size_t offset) const;

private:
    struct Node {
        std::map<std::string, Node> children;
        const std::string* pointer = nullptr;  // wanted here
    };

    void scanValue(const Node* node);
    void scanObject(const Node& node);
    void scanArray(const Node& node);
    void skipValue();
    void skipString();
    std::string readKey();
    void skipBlanks();
    void skipSeparator();

    std::string_view text_;
    std::size_t at_ = 0;
    std::map<std::string, TextPlace> found_;
};

}  // namespace fw
