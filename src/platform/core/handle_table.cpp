/*
 * Hands out slots to objects and turns handles back into pointers, reusing released slots first.
 */
#include "platform/core/handle_table.h"

namespace fw {

Handle HandleTable::add(Object& object) {
    std::uint32_t index;
    if (free_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    } else {
        index = free_.back();
        free_.pop_back();
    }
    slots_[index].object = &object;
    return {this, index, slots_[index].generation};
}

void HandleTable::release(Handle handle) {
    Slot& slot = slots_[handle.index];
    slot.object = nullptr;
    // With slot 3 at generation 1, release makes it 2, so an old handle {3, 1} fails resolve even
    // after the slot is reused.
    ++slot.generation;
    free_.push_back(handle.index);
}

Object* HandleTable::resolve(Handle handle) const {
    if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace fw
