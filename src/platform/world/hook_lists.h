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
    // gap that is closed after it; components that join are appended and called in the same pass.
    template <class Call>
    void dispatch(Hook hook, Call call);

    std::size_t size(Hook hook) const { return lists_[hook].size(); }

private:
    // Components of a long list lie all over the heap: the ones a few calls ahead, and their objects'
    // transforms, are asked for while this one runs, so a pass does not wait on memory at every call.
    static constexpr std::size_t kComponentsAhead = 8;
    static constexpr std::size_t kObjectsAhead = 4;
    static void prefetchAhead(const std::vector<Component*>& list, std::size_t index) {
        if (index + kComponentsAhead < list.size()) __builtin_prefetch(list[index + kComponentsAhead]);
        if (index + kObjectsAhead >= list.size()) return;
        if (const Component* later = list[index + kObjectsAhead]) __builtin_prefetch(&later->transform());
    }

    void closeGaps(Hook hook);

    std::array<std::vector<Component*>, Component::kHookCount> lists_;
    std::array<std::vector<std::int32_t>, Component::kHookCount> gaps_;
    int dispatching_ = -1;
};

template <class Call>
void HookLists::dispatch(Hook hook, Call call) {
    std::vector<Component*>& list = lists_[hook];
    dispatching_ = hook;
    // A type that does not say which hooks it overrides shows it on the first call, when the hook's
    // base version takes the component out of the list (leaving a gap).
    for (std::size_t i = 0; i < list.size(); ++i) {
        prefetchAhead(list, i);
        if (Component* component = list[i]) call(*component);
    }
    dispatching_ = -1;
    closeGaps(hook);
}

}  // namespace fw
