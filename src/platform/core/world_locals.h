#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace fw {

// The values a world keeps for what the game declares class-wide (`instance` fields, the shared beast
// choice, the splash flag): one slot per declared WorldLocal, made on first use from its initial
// value and kept for the world's whole life, across scene loads.
//
// Which world's values a class-wide name reads is decided per thread: the innermost Scope's (a world
// opens one while it steps, builds, loads or ends), else the newest world made on this thread and not
// yet ended. A world is made and ended on one thread; it may be stepped on another inside a Scope.
class WorldLocals {
public:
    WorldLocals();
    ~WorldLocals();
    WorldLocals(const WorldLocals&) = delete;
    WorldLocals& operator=(const WorldLocals&) = delete;

    // Makes these values the current ones on this thread until the scope ends.
    class Scope {
    public:
        explicit Scope(WorldLocals& locals);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // The current values on this thread; reading class-wide data with no world on the thread is a
    // programming error and stops the program with a message.
    static WorldLocals& current();
    // A new slot number, one per declared WorldLocal.
    static std::size_t newSlot();

    template <class T>
    T& value(std::size_t slot, const T& initial);

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct TypedSlot : Slot {
        explicit TypedSlot(const T& initial) : value(initial) {}
        T value;
    };

    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<WorldLocals*>* home_;  // the worlds of the thread that made this one
};

template <class T>
T& WorldLocals::value(std::size_t slot, const T& initial) {
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    std::unique_ptr<Slot>& held = slots_[slot];
    if (!held) held = std::make_unique<TypedSlot<T>>(initial);
    return static_cast<TypedSlot<T>&>(*held).value;
}

}  // namespace fw
