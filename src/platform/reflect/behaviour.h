#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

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

// The base of every component type: it names the type for content and supplies its reflection table,
// so no component can be left out of the scene files by a forgotten override.
//
//     class LevelManager : public fw::Behaviour<LevelManager, "LevelManager"> { ... };
//     class BoxCollider : public Behaviour<BoxCollider, "BoxCollider", Collider> { ... };
template <class Self, TypeName Name, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    using DescribedType = Self;
    static constexpr std::string_view kTypeName = Name.view();

    const TypeInfo* typeInfo() const override { return &TypeInfo::of<Self>(); }
};

}  // namespace fw
