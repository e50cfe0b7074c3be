#include "platform/reflect/type_registry.h"

namespace fw {

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto found = types_.find(name);
    return found == types_.end() ? nullptr : found->second;
}

}  // namespace fw
