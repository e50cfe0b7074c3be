#include "platform/core/object.h"

#include <vector>

namespace fw {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is reserved so that a zero handle never resolves.
std::vector<Slot>& slots() {
    static std::vector<Slot> table(1);
    return table;
}

std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> list;
    return list;
}

}  // namespace

Object::Object() {
    auto& table = slots();
    auto& free = freeSlots();
    std::uint32_t index;
    if (free.empty()) {
        index = static_cast<std::uint32_t>(table.size());
        table.push_back({});
    } else {
        index = free.back();
        free.pop_back();
    }
    table[index].object = this;
    handle_ = {index, table[index].generation};
}

Object::~Object() {
    auto& slot = slots()[handle_.index];
    slot.object = nullptr;
    ++slot.generation;
    freeSlots().push_back(handle_.index);
}

Object* Object::resolve(Handle handle) {
    const auto& table = slots();
    if (handle.index == 0 || handle.index >= table.size()) return nullptr;
    const Slot& slot = table[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace fw
