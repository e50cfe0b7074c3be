/*
 * Replaces the program's global operator new and delete, and Bullet's allocation hook, with
 * versions over malloc and free that count for the calling thread. An AllocationCounter switches
 * the counting on while it lives and reads the tally. Both are thread-local, so work on other
 * threads is left out.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace {

thread_local bool counting = false;
thread_local std::size_t allocations = 0;

// Asks for at least one byte, because malloc(0) may return null and that would pass for running
// out of memory.
void* allocateOrNull(std::size_t size) noexcept {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate(std::size_t size) {
    if (void* memory = allocateOrNull(size)) return memory;
    throw std::bad_alloc();
}

// Reports failure to Bullet as null; unlike operator new it does not throw.
void* allocateForBullet(std::size_t size) {
    if (counting) ++allocations;
    return std::malloc(size);
}

// Bullet allocates through its own hook, not operator new; it is counted too.
const bool bulletCounted = [] {
    btAlignedAllocSetCustom(allocateForBullet, std::free);
    return true;
}();

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// The no-throw forms too (std::stable_sort's buffer uses them): every form that frees with ours must
// come from ours.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace race_test {

// Use one at a time on a thread: a second counter would restart the shared tally, and its end
// would stop the counting for both.
AllocationCounter::AllocationCounter() {
    allocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() {
    counting = false;
}

std::size_t AllocationCounter::count() const {
    return allocations;
}

}  // namespace race_test
