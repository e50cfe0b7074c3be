#pragma once

#include <cstddef>

namespace race_test {

// Counts the heap allocations this thread makes while one is alive: the test program replaces the
// global operator new, and Bullet's allocation hook, to count them.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const;
};

}  // namespace race_test
