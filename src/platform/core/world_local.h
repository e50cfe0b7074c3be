#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/core/ref.h"
#include "platform/core/world_locals.h"

namespace fw {

template <class T>
inline constexpr bool kIsRef = false;
template <class T>
inline constexpr bool kIsRef<Ref<T>> = true;

// Data the game declares class-wide that lives per world under the same name:
//
//     static inline fw::WorldLocal<fw::Ref<Allads>> instance;   // instance.get(), instance = this
//     static inline fw::WorldLocal<int> playercount{0};         // ++playercount, playercount == 0
//
// Every use reads or writes the current world's value (see WorldLocals), so two worlds never share it.
template <class T>
class WorldLocal {
public:
    WorldLocal() : WorldLocal(T{}) {}
    explicit WorldLocal(T initial) : initial_(std::move(initial)), slot_(WorldLocals::newSlot()) {}
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    T& value() const { return WorldLocals::current().value<T>(slot_, initial_); }
    operator T&() const { return value(); }

    template <class U>
    requires std::is_assignable_v<T&, U&&> WorldLocal& operator=(U&& assigned) {
        value() = std::forward<U>(assigned);
        return *this;
    }

    T& operator++() requires std::is_arithmetic_v<T> { return ++value(); }
    T& operator--() requires std::is_arithmetic_v<T> { return --value(); }
    T operator++(int) requires std::is_arithmetic_v<T> { return value()++; }
    T operator--(int) requires std::is_arithmetic_v<T> { return value()--; }

    // An `instance` field reads like the Ref it holds.
    auto* get() const requires kIsRef<T> { return value().get(); }
    auto* operator->() const requires kIsRef<T> { return get(); }
    auto& operator*() const requires kIsRef<T> { return *get(); }
    explicit operator bool() const requires kIsRef<T> { return get() != nullptr; }
    void reset() requires kIsRef<T> { value().reset(); }

private:
    T initial_;
    std::size_t slot_;
};

}  // namespace fw
