#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"

namespace fw {

// The world's per-frame hook lists (FixedUpdate, Update, LateUpdate, animation pass). A list holds only
// the components that run now and override its hook: they join when they start or come back on, and
// leave by swap-remove when they are switched off, their object goes inactive or they are destroyed.
// So a frame costs what is live, however many components sleep.
class HookLists {
public:
    enum Hook { kFixedUpdate, kUpdate, kLateUpdate, kAnimationPass };

    // The component joins (or leaves) the list of every hook its type overrides.
    void link(Component& component);
    void unlink(Component& component);
    void unlink(Component& component, Hook hook);

    // Calls the hook on every component in its list. Components that leave during the pass leave a
    // gap that is closed after it; components that join are called in the same pass, after the others.
    // A call that throws a `Failure` is handed to `failed`, and the pass goes on with the next one.
    template <class Failure, class Call, class Failed>
    void dispatch(Hook hook, Call call, Failed failed);

    std::size_t size(Hook hook) const { return lists_[hook].size(); }

private:
    static constexpr std::size_t kCallsAhead = 8;

    void joinPass(Component& component, Hook hook);
    void endPass(Hook hook);

    std::array<std::vector<Component*>, Component::kHookCount> lists_;
    // Slots left during the pass, in the list followed by the joiners.
    std::array<std::vector<std::int32_t>, Component::kHookCount> gaps_;
    // Components that join the list of the pass under way wait here until it ends, so that the list
    // neither grows nor moves while it is walked.
    std::vector<Component*> joined_;
    // Stands in the slot of a component that left during the pass: its hooks are the base versions,
    // which do nothing for a component that runs none.
    Component leftPass_;
    int dispatching_ = -1;
};

// The walk keeps the list's bounds in registers, as a plain loop over a vector does, a gap holds the
// stand-in, and one try covers a whole run of calls. Components of a long list lie all over the heap
// (a swimmer's several components among its objects and colliders), so each is asked for a few calls
// before its turn; the prefetch is written here, in the loop, because GCC drops one made in a function
// of its own.
template <class Failure, class Call, class Failed>
void HookLists::dispatch(Hook hook, Call call, Failed failed) {
    const std::vector<Component*>& list = lists_[hook];
    dispatching_ = hook;
    Component* const* next = list.data();
    Component* const* const end = next + list.size();
    Component* const* const lastAsking = list.size() > kCallsAhead ? end - kCallsAhead : next;
    while (next != end) {
        try {
            for (; next < lastAsking; ++next) {
                __builtin_prefetch(next[kCallsAhead]);
                call(**next);
            }
            for (; next != end; ++next) call(**next);
        } catch (const Failure& failure) {
            failed(failure);
            ++next;
        }
    }
    for (std::size_t i = 0; i < joined_.size(); ++i) {
        try {
            call(*joined_[i]);
        } catch (const Failure& failure) {
            failed(failure);
        }
    }
    endPass(hook);
}

}  // namespace fw
