#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"

namespace fw {

// The world's components by concrete type, each type's list in creation order. A lookup for T visits
// only the lists of types that are a T (decided once per type, the first time it is asked), so finding
// the game manager does not cast every component of the scene.
class TypeIndex {
public:
    void add(Component& component);
    // The component was destroyed; it leaves its list at the next compact().
    void remove(Component& component);
    void compact();
    std::size_t size() const { return size_; }

    template <class T>
    T* first(bool includeInactive) const;
    template <class T>
    std::vector<T*> all(bool includeInactive) const;
    // Calls visit(T&) for each, in no set order, allocating nothing once T has been asked for.
    template <class T, class Visit>
    void forEach(bool includeInactive, Visit&& visit) const;

private:
    struct Bucket {
        std::vector<Component*> members;
        bool dirty = false;
    };
    using Test = bool (*)(Component&);
    // Per asked type: which buckets hold a kind of it (1), which do not (0), and which are undecided
    // (-1: empty when last asked).
    struct Query {
        std::vector<signed char> verdicts;
        std::vector<std::uint32_t> matches;
    };

    const std::vector<std::uint32_t>& bucketsOf(std::type_index asked, Test isKind) const;
    static bool counts(const Component& component, bool includeInactive) {
        return !component.removed_ && (includeInactive || component.gameObject().activeInHierarchy());
    }
    template <class T>
    static bool isA(Component& component) {
        return dynamic_cast<T*>(&component) != nullptr;
    }
    // Only for components already known to be a T.
    template <class T>
    static T* as(Component* component) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(component);
        } else {
            return dynamic_cast<T*>(component);
        }
    }

    std::vector<Bucket> buckets_;
    std::unordered_map<std::type_index, std::uint32_t> bucketOf_;
    std::vector<std::uint32_t> dirty_;
    mutable std::unordered_map<std::type_index, Query> queries_;
    std::uint64_t nextSequence_ = 0;
    std::size_t size_ = 0;
};

template <class T>
T* TypeIndex::first(bool includeInactive) const {
    Component* best = nullptr;
    for (const std::uint32_t bucket : bucketsOf(typeid(T), isA<T>)) {
        for (Component* component : buckets_[bucket].members) {
            if (!counts(*component, includeInactive)) continue;
            if (!best || component->sequence_ < best->sequence_) best = component;
            break;
        }
    }
    return best ? as<T>(best) : nullptr;
}

template <class T, class Visit>
void TypeIndex::forEach(bool includeInactive, Visit&& visit) const {
    for (const std::uint32_t bucket : bucketsOf(typeid(T), isA<T>)) {
        for (Component* component : buckets_[bucket].members)
            if (counts(*component, includeInactive)) visit(*as<T>(component));
    }
}

template <class T>
std::vector<T*> TypeIndex::all(bool includeInactive) const {
    std::vector<Component*> found;
    std::size_t bucketsFound = 0;
    for (const std::uint32_t bucket : bucketsOf(typeid(T), isA<T>)) {
        const std::size_t before = found.size();
        for (Component* component : buckets_[bucket].members)
            if (counts(*component, includeInactive)) found.push_back(component);
        if (found.size() > before) ++bucketsFound;
    }
    if (bucketsFound > 1) {
        std::sort(found.begin(), found.end(),
                  [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
    }
    std::vector<T*> typed;
    typed.reserve(found.size());
    for (Component* component : found) typed.push_back(as<T>(component));
    return typed;
}

}  // namespace fw
