#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/component.h"
#include "platform/reflect/registry.h"

namespace fw {

// A component's name as content writes it, given as a template argument: Behaviour<Text, "Text">.
template <std::size_t N>
struct TypeName {
    constexpr TypeName(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr std::string_view view() const { return {chars, N - 1}; }
    char chars[N];
};

// The base of every component type: it names the type for content and supplies its reflection table.
// The type registry refuses, when it is compiled, a component type that is not declared through it.
//
//     class LevelManager : public fw::Behaviour<LevelManager, "LevelManager"> { ... };
//     class BoxCollider : public Behaviour<BoxCollider, "BoxCollider", Collider> { ... };
template <class Self, TypeName Name, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    using DescribedType = Self;
    static constexpr std::string_view kTypeName = Name.view();

protected:
    const TypeInfo* declaredType() const override { return &TypeInfo::of<Self>(); }

    // Read off the type itself: a hook counts as overridden when Self (or a base between it and
    // Component) declares it. A subclass of Self that is not a Behaviour of its own is left to the
    // run-time check.
    unsigned overriddenHooks() const override {
        if (typeid(*this) != typeid(Self)) return Base::overriddenHooks();
        return (declared<decltype(&Self::FixedUpdate)>() ? Component::kFixedUpdateHook : 0u) |
               (declared<decltype(&Self::Update)>() ? Component::kUpdateHook : 0u) |
               (declared<decltype(&Self::LateUpdate)>() ? Component::kLateUpdateHook : 0u) |
               (declared<decltype(&Self::OnAnimationPass)>() ? Component::kAnimationPassHook : 0u);
    }

private:
    template <class Hook>
    static constexpr bool declared() {
        return !std::is_same_v<Hook, void (Component::*)()>;
    }
};

}  // namespace fw
