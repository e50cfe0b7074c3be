#pragma once

#include "platform/core/handle_table.h"

namespace fw {

// Base of everything a Ref can point at (scene objects and components). A live Object holds a slot in
// its world's handle table from the moment it joins the world (a component when it is attached);
// destroying it releases the slot, so every Ref to it reads empty from then on.
class Object {
public:
    Object() = default;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

    // The live object behind a handle, or nullptr once it is gone (or for a handle of none).
    static Object* resolve(Handle handle) { return handle.table ? handle.table->resolve(handle) : nullptr; }

protected:
    // Takes a slot in the table of the world the object joins; once only.
    void enterTable(HandleTable& table);

private:
    Handle handle_;
};

}  // namespace fw
