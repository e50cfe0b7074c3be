#include "platform/core/world_locals.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace fw {
namespace {

// The worlds of this thread, newest (or innermost scope) last.
std::vector<WorldLocals*>& threadWorlds() {
    thread_local std::vector<WorldLocals*> worlds;
    return worlds;
}

}  // namespace

WorldLocals::WorldLocals() : home_(&threadWorlds()) {
    home_->push_back(this);
}

WorldLocals::~WorldLocals() {
    std::erase(*home_, this);
}

WorldLocals::Scope::Scope(WorldLocals& locals) {
    threadWorlds().push_back(&locals);
}

WorldLocals::Scope::~Scope() {
    threadWorlds().pop_back();
}

WorldLocals& WorldLocals::current() {
    std::vector<WorldLocals*>& worlds = threadWorlds();
    if (worlds.empty()) {
        std::fputs("fw::WorldLocals: class-wide game data was used with no world on this thread\n", stderr);
        std::abort();
    }
    return *worlds.back();
}

std::size_t WorldLocals::newSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace fw
