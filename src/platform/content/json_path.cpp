/*
 * Extends JSON paths by chaining steps and writes them out as JSON pointers. The operators leave
 * their own path unchanged and link a new step to it, so sibling paths share their ancestors.
 */
#include "platform/content/json_path.h"

#include <algorithm>
#include <vector>

namespace fw {
namespace {

// One pass over the key, so an escape's own "~" is not escaped again: "a/b~c" gives "a~1b~0c".
std::string escaped(std::string_view key) {
    std::string out;
    for (const char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

JsonPath JsonPath::operator/(std::string_view key) const {
    return JsonPath(std::make_shared<const Step>(Step{step_, std::string(key), true, kNoIndex}));
}

JsonPath JsonPath::operator/(std::size_t index) const {
    return JsonPath(std::make_shared<const Step>(Step{step_, std::string(), false, index}));
}

JsonPath JsonPath::item(std::string_view key, std::size_t index) const {
    return JsonPath(std::make_shared<const Step>(Step{step_, std::string(key), true, index}));
}

std::string JsonPath::to_string() const {
    std::vector<const Step*> steps;
    for (const Step* step = step_.get(); step; step = step->up.get()) steps.push_back(step);
    std::string out;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        // A step from item("nodes", 2) writes both parts, "/nodes/2".
        if ((*step)->keyed) out += "/" + escaped((*step)->key);
        if ((*step)->index != kNoIndex) out += "/" + std::to_string((*step)->index);
    }
    return out;
}

}  // namespace fw
