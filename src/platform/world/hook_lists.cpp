#include "platform/world/hook_lists.h"

#include <algorithm>
#include <functional>

namespace fw {

void HookLists::link(Component& component) {
    for (int hook = 0; hook < Component::kHookCount; ++hook) {
        if (!(component.hooks_ & (1u << hook)) || component.hookSlots_[hook] >= 0) continue;
        if (hook == dispatching_) {
            joinPass(component, static_cast<Hook>(hook));
            continue;
        }
        component.hookSlots_[hook] = static_cast<std::int32_t>(lists_[hook].size());
        lists_[hook].push_back(&component);
    }
}

// Its slot counts on past the list's end, where the joiners go once the pass is over.
void HookLists::joinPass(Component& component, Hook hook) {
    component.hookSlots_[hook] = static_cast<std::int32_t>(lists_[hook].size() + joined_.size());
    joined_.push_back(&component);
}

void HookLists::unlink(Component& component) {
    for (int hook = 0; hook < Component::kHookCount; ++hook) unlink(component, static_cast<Hook>(hook));
}

void HookLists::unlink(Component& component, Hook hook) {
    const std::int32_t slot = component.hookSlots_[hook];
    if (slot < 0) return;
    std::vector<Component*>& list = lists_[hook];
    const auto place = static_cast<std::size_t>(slot);
    if (dispatching_ == hook) {
        (place < list.size() ? list[place] : joined_[place - list.size()]) = &leftPass_;
        gaps_[hook].push_back(slot);
    } else {
        Component* last = list.back();
        list[place] = last;
        last->hookSlots_[hook] = slot;
        list.pop_back();
    }
    component.hookSlots_[hook] = -1;
}

// The joiners take the slots they were given; then the gaps close, highest first, so the element moved
// into a gap is never itself a gap.
void HookLists::endPass(Hook hook) {
    dispatching_ = -1;
    std::vector<Component*>& list = lists_[hook];
    list.insert(list.end(), joined_.begin(), joined_.end());
    joined_.clear();
    std::vector<std::int32_t>& gaps = gaps_[hook];
    if (gaps.empty()) return;
    std::sort(gaps.begin(), gaps.end(), std::greater<>());
    for (const std::int32_t gap : gaps) {
        Component* last = list.back();
        list.pop_back();
        if (static_cast<std::size_t>(gap) == list.size()) continue;
        list[static_cast<std::size_t>(gap)] = last;
        last->hookSlots_[hook] = gap;
    }
    gaps.clear();
}

}  // namespace fw
