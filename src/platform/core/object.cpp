#include "platform/core/object.h"

namespace fw {

Object::~Object() {
    // The table is its world's, and the world ends its objects before its table.
    if (handle_.table) handle_.table->release(handle_);
}

void Object::enterTable(HandleTable& table) {
    if (!handle_.table) handle_ = table.add(*this);
}

}  // namespace fw
