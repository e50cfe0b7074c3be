#pragma once

#include <cstdint>

namespace fw {

// A generation-checked identity. Index 0 is never handed out, so a default Handle is "none".
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// Base of everything a Ref can point at (scene objects and components). Each live Object owns a slot
// in a process-wide table; destroying the object bumps the slot's generation, so every Ref to it reads
// empty from then on instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

    // The live object behind a handle, or nullptr once it is gone.
    static Object* resolve(Handle handle);

private:
    Handle handle_;
};

}  // namespace fw
