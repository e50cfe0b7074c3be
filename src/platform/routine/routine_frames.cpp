/*
 * Recycles coroutine frames through per-thread free lists, one for each power-of-two size class.
 * Taking and giving back both derive the class from the size, so a frame must come back with the
 * size it was taken with. Sizes beyond the last class bypass the lists.
 */
#include "platform/routine/routine_frames.h"

#include <array>
#include <new>
#include <utility>

namespace fw {

namespace {

constexpr std::size_t kSmallestClass = 64;  // bytes; each class doubles the one before
constexpr std::size_t kClasses = 6;         // up to 2 KiB
constexpr std::size_t kMadeUpFront = 4;     // of each class, when a thread first starts a routine
constexpr std::size_t kMostKept = 32;       // of each class

// The link is written into the free block itself, so the lists need no memory of their own.
struct FreeFrame {
    FreeFrame* next;
};

// Rounds up: 64 bytes give class 0, 65 give class 1 and 2048 give class 5; anything larger gives
// kClasses, meaning no class.
std::size_t classOf(std::size_t size) {
    std::size_t sizeClass = 0;
    while (sizeClass < kClasses && (kSmallestClass << sizeClass) < size) ++sizeClass;
    return sizeClass;
}

class KeptFrames {
public:
    KeptFrames() {
        for (std::size_t sizeClass = 0; sizeClass < kClasses; ++sizeClass)
            for (std::size_t i = 0; i < kMadeUpFront; ++i)
                keep(::operator new(kSmallestClass << sizeClass), sizeClass);
    }
    ~KeptFrames() {
        // The exchange reads the next link before the block holding it is freed.
        for (FreeFrame*& head : heads_) {
            while (head) ::operator delete(std::exchange(head, head->next));
        }
    }
    KeptFrames(const KeptFrames&) = delete;
    KeptFrames& operator=(const KeptFrames&) = delete;

    void* take(std::size_t sizeClass) {
        FreeFrame* frame = heads_[sizeClass];
        // Allocates the full class size, not the size asked for, so the block can later serve any
        // frame of its class.
        if (!frame) return ::operator new(kSmallestClass << sizeClass);
        heads_[sizeClass] = frame->next;
        --counts_[sizeClass];
        return frame;
    }
    void keep(void* memory, std::size_t sizeClass) {
        if (counts_[sizeClass] >= kMostKept) {
            ::operator delete(memory);
            return;
        }
        heads_[sizeClass] = new (memory) FreeFrame{heads_[sizeClass]};
        ++counts_[sizeClass];
    }

private:
    std::array<FreeFrame*, kClasses> heads_{};
    std::array<std::size_t, kClasses> counts_{};
};

KeptFrames& kept() {
    // Built on a thread's first use, which is when the up-front blocks are allocated.
    thread_local KeptFrames frames;
    return frames;
}

}  // namespace

void* RoutineFrames::take(std::size_t size) {
    const std::size_t sizeClass = classOf(size);
    return sizeClass < kClasses ? kept().take(sizeClass) : ::operator new(size);
}

void RoutineFrames::give(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = classOf(size);
    if (sizeClass < kClasses) {
        kept().keep(frame, sizeClass);
    } else {
        ::operator delete(frame);
    }
}

}  // namespace fw
