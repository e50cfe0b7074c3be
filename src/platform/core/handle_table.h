#pragma once

#include <cstdint>
#include <vector>

namespace fw {

class HandleTable;
class Object;

// A generation-checked identity in one world's handle table. A default Handle is "none".
struct Handle {
    HandleTable* table = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// The slots behind one world's handles. Releasing a slot bumps its generation, so every handle to the
// object that held it reads empty from then on instead of dangling. A table serves one thread at a time,
// like the world that owns it.
class HandleTable {
public:
    HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    Handle add(Object& object);
    void release(Handle handle);
    Object* resolve(Handle handle) const;

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    // Slot 0 is reserved so that a zero index never resolves.
    std::vector<Slot> slots_ = std::vector<Slot>(1);
    std::vector<std::uint32_t> free_;
};

}  // namespace fw
