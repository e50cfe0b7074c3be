#pragma once

#include <vector>

#include "platform/routine/routine.h"
#include "platform/core/object.h"

namespace fw {

class Time;
class Log;

// Runs the timed sequences of one world. Each sequence belongs to the object that started it and ends
// when it finishes or that object is destroyed; deactivating the owner does not stop it.
class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine to its first wait now, then keeps it until it is due.
    void start(Handle owner, Routine routine);
    // The frame's routine pass: resumes every sequence whose wait is over.
    void resumeDue();
    // Ends the sequences whose owner no longer exists.
    void dropOrphans();
    std::size_t running() const { return entries_.size(); }

private:
    struct Entry {
        Handle owner;
        Routine::Handle coroutine;
        int frameQueued = 0;
        double dueGameTime = 0.0;
        double dueUnscaledTime = 0.0;
        bool done = false;
    };

    // Resumes the coroutine once; false when it has finished (or failed).
    bool advance(Entry& entry);
    void schedule(Entry& entry);
    bool isDue(const Entry& entry) const;

    const Time& time_;
    Log& log_;
    std::vector<Entry> entries_;
};

}  // namespace fw
