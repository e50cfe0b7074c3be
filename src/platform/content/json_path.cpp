#include "platform/content/json_path.h"

#include <algorithm>
#include <vector>

namespace fw {
namespace {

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
    return JsonPath(std::make_shared<const Step>(Step{step_, std::string(key)}));
}

JsonPath JsonPath::operator/(std::size_t index) const {
    return *this / std::string_view(std::to_string(index));
}

std::string JsonPath::to_string() const {
    std::vector<const std::string*> keys;
    for (const Step* step = step_.get(); step; step = step->up.get()) keys.push_back(&step->key);
    std::string out;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) out += "/" + escaped(**key);
    return out;
}

}  // namespace fw
