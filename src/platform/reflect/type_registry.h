#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/type_info.h"

namespace fw {

// Every component type that content may name, by its type name. The application fills one at start
// (each layer adds its own types) and hands it to its worlds.
class TypeRegistry {
public:
    template <class T>
    void add() {
        const TypeInfo& info = TypeInfo::of<T>();
        types_[info.name()] = &info;
    }
    const TypeInfo* find(std::string_view name) const;
    // Every object tag some type's code compares against, and "Untagged".
    std::vector<std::string_view> tags() const;
    const std::map<std::string, const TypeInfo*, std::less<>>& all() const { return types_; }

private:
    std::map<std::string, const TypeInfo*, std::less<>> types_;
};

}  // namespace fw
