#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/object.h"

namespace fw {

// A reference to a scene object or component that reads empty once its target is destroyed.
// Refs never own; the scene owns everything.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void reset() { handle_ = {}; }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

}  // namespace fw
