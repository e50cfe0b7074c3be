#pragma once

#include <cstddef>

namespace fw {

// Where routine frames come from: finished frames are kept, per thread and by size class, for the next
// routine of that size, and a few of each class are made up front, so that a routine started in the
// middle of a race (a camera hold, a hit sequence) allocates nothing. Frames larger than the classes
// come from the heap as usual. This holds memory only, never a routine's state.
class RoutineFrames {
public:
    static void* take(std::size_t size);
    static void give(void* frame, std::size_t size) noexcept;
};

}  // namespace fw
