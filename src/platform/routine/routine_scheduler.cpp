/*
 * Keeps suspended coroutines in a list and resumes those whose wait has ended. A routine runs to
 * its first wait in start, gets its due times from schedule, and is then checked and advanced by
 * each resumeDue pass. Entries are copied freely but the handle in them owns the frame, so it must
 * be destroyed through one copy only.
 */
#include "platform/routine/routine_scheduler.h"

#include <exception>

#include "platform/app/log.h"
#include "platform/time/time.h"

namespace fw {

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : entries_) entry.coroutine.destroy();
}

void RoutineScheduler::start(Handle owner, Routine routine) {
    Entry entry{owner, routine.release()};
    if (!entry.coroutine) return;
    if (!advance(entry)) {
        entry.coroutine.destroy();
        return;
    }
    schedule(entry);
    entries_.push_back(entry);
}

// An exception that leaves resume puts the coroutine at its final suspend point, so it may be
// destroyed but not resumed.
bool RoutineScheduler::advance(Entry& entry) {
    try {
        entry.coroutine.resume();
    } catch (const std::exception& failure) {
        log_.error(std::string("A timed sequence stopped: ") + failure.what());
        return false;
    }
    return !entry.coroutine.done();
}

void RoutineScheduler::schedule(Entry& entry) {
    const WaitRequest& wait = entry.coroutine.promise().wait;
    // Both due times count from now, not from the previous due time, so a late frame's excess is
    // not made up; isDue picks the one that fits the wait.
    entry.frameQueued = time_.frameCount();
    entry.dueGameTime = time_.preciseTime() + wait.seconds;
    entry.dueUnscaledTime = time_.preciseUnscaledTime() + wait.seconds;
}

bool RoutineScheduler::isDue(const Entry& entry) const {
    // Even a wait of zero seconds or a condition that already holds lasts until the next frame.
    if (time_.frameCount() <= entry.frameQueued) return false;
    const WaitRequest& wait = entry.coroutine.promise().wait;
    // Waits are compared with a little slack so that 60 steps of 1/60 s make a whole second.
    constexpr double kSlack = 1e-5;
    switch (wait.kind) {
        case WaitRequest::Kind::NextFrame:
            return true;
        case WaitRequest::Kind::GameSeconds:
            return time_.preciseTime() + kSlack >= entry.dueGameTime;
        case WaitRequest::Kind::UnscaledSeconds:
            return time_.preciseUnscaledTime() + kSlack >= entry.dueUnscaledTime;
        case WaitRequest::Kind::Until:
            // An empty condition counts as met, since calling an empty std::function would throw.
            return !wait.condition || wait.condition();
    }
    return true;
}

void RoutineScheduler::resumeDue() {
    // Sequences started during this pass are appended and wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].done) continue;
        if (!Object::resolve(entries_[i].owner)) {
            // Marked rather than erased, because erasing here would shift the entries the loop has
            // yet to visit.
            entries_[i].done = true;
            continue;
        }
        if (!isDue(entries_[i])) continue;
        Entry entry = entries_[i];  // copy: advancing may start new sequences and grow the list
        if (advance(entry)) {
            schedule(entry);
        } else {
            entry.done = true;
        }
        // Written back by index, as the list may have moved its storage during the resume.
        entries_[i] = entry;
    }
    dropOrphans();
}

void RoutineScheduler::dropOrphans() {
    std::erase_if(entries_, [](Entry& entry) {
        const bool finished = entry.done || !Object::resolve(entry.owner);
        if (finished) entry.coroutine.destroy();
        return finished;
    });
}

}  // namespace fw
