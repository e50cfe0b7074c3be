#include <iostream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "command_line.h"

namespace {

// A run reads content and builds scenes in bursts of large buffers (pictures, files' text, scene
// plans) that are freed and made again. Kept in the heap for reuse, rather than mapped on their own and
// handed back to the system when freed, they cost no fresh zeroed pages the next time.
void keepFreedMemoryForReuse() {
#ifdef __GLIBC__
    constexpr int kLargestHeapBlock = 4 << 20;  // larger blocks are mapped on their own
    constexpr int kKeptFreeTop = 16 << 20;       // free room at the heap's top kept before it is handed back
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeTop);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    keepFreedMemoryForReuse();
    return CommandLine::run(argc, argv, std::cout, std::cerr, true);
}
