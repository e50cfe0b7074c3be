/*
 * Looks types up by name and gathers their distinct tags in first-seen order behind "Untagged".
 */
#include "platform/reflect/type_registry.h"

#include <algorithm>

namespace fw {

// The transparent comparator searches by view without building a string; unknown names give null.
const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto found = types_.find(name);
    return found == types_.end() ? nullptr : found->second;
}

std::vector<std::string_view> TypeRegistry::tags() const {
    std::vector<std::string_view> known{"Untagged"};
    for (const auto& [name, type] : types_) {
        for (const std::string& tag : type->tags())
            if (std::find(known.begin(), known.end(), tag) == known.end()) known.push_back(tag);
    }
    return known;
}

}  // namespace fw
