/*
 * Decides which world's values are current on a thread, using two thread-local stacks: open scopes
 * win, then the newest living world. It also numbers the slots under which worlds store those
 * values.
 */
#include "platform/core/world_locals.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace fw {
namespace {

// The worlds made on this thread and not yet ended, newest last.
std::vector<WorldLocals*>& threadWorlds() {
    thread_local std::vector<WorldLocals*> worlds;
    return worlds;
}

// The scopes open on this thread, innermost last.
std::vector<WorldLocals*>& threadScopes() {
    thread_local std::vector<WorldLocals*> scopes;
    return scopes;
}

}  // namespace

WorldLocals::WorldLocals() : home_(&threadWorlds()) {
    home_->push_back(this);
}

WorldLocals::~WorldLocals() {
    // Erased by value through home_, so worlds may end in any order.
    std::erase(*home_, this);
}

WorldLocals::Scope::Scope(WorldLocals& locals) {
    threadScopes().push_back(&locals);
}

WorldLocals::Scope::~Scope() {
    // Drops whichever scope is last, so scopes must close in reverse order of opening.
    threadScopes().pop_back();
}

WorldLocals& WorldLocals::current() {
    const std::vector<WorldLocals*>& scopes = threadScopes();
    if (!scopes.empty()) return *scopes.back();
    const std::vector<WorldLocals*>& worlds = threadWorlds();
    if (worlds.empty()) {
        std::fputs("fw::WorldLocals: class-wide game data was used with no world on this thread\n", stderr);
        std::abort();
    }
    return *worlds.back();
}

std::size_t WorldLocals::newSlot() {
    // Atomic, so declarations initialised on different threads still get distinct numbers.
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace fw
