#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace fw {

// Where a value sits in a JSON document, written out as a JSON pointer ("/objects/0/name") only when
// a fault needs it. Each step keeps its own key and shares the steps above it, so a path one level
// deeper costs one small step however deep the document goes.
class JsonPath {
public:
    JsonPath() = default;  // the whole document

    JsonPath operator/(std::string_view key) const;
    JsonPath operator/(std::size_t index) const;
    // *this / key / index in one step: an item of a list, as most steps into a content file are.
    JsonPath item(std::string_view key, std::size_t index) const;

    // "" for the whole document, "/children/0/name" below it, with "~" and "/" escaped.
    std::string to_string() const;

private:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    // A key, a list index, or a key and an index below it.
    struct Step {
        std::shared_ptr<const Step> up;
        std::string key;
        bool keyed;
        std::size_t index;
    };
    explicit JsonPath(std::shared_ptr<const Step> step) : step_(std::move(step)) {}

    std::shared_ptr<const Step> step_;
};

}  // namespace fw
