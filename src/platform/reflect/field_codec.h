#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/ref.h"
#include "platform/reflect/field_error.h"
#include "platform/reflect/reference_resolver.h"

namespace fw {

// How one C++ type of authored value reads from and writes to content. Specialise FieldCodec for a new
// type (asset handles do so next to their type); records with a static describe() and enums are
// covered here.
template <class T, class Enable = void>
struct FieldCodec;

std::string jsonKind(const nlohmann::json& value);  // "a string", "an array of 2", ...

template <>
struct FieldCodec<bool> {
    static constexpr const char* name = "bool";
    static void read(const nlohmann::json& v, bool& out, ReferenceResolver*) {
        if (!v.is_boolean()) throw FieldError("a bool", jsonKind(v));
        out = v.get<bool>();
    }
    static nlohmann::json write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
    static constexpr const char* name = "int";
    static void read(const nlohmann::json& v, int& out, ReferenceResolver*) {
        if (!v.is_number_integer()) throw FieldError("a whole number", jsonKind(v));
        // Unsigned first: 2^63 and above would wrap to negatives as signed.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                              : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) throw FieldError("a 32-bit whole number", jsonKind(v));
        out = static_cast<int>(v.get<std::int64_t>());
    }
    static nlohmann::json write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* name = "float";
    static void read(const nlohmann::json& v, float& out, ReferenceResolver*) {
        if (!v.is_number()) throw FieldError("a number", jsonKind(v));
        const double wide = v.get<double>();
        if (!std::isfinite(wide) || std::abs(wide) > std::numeric_limits<float>::max())
            throw FieldError("a number a 32-bit float holds", jsonKind(v));
        out = static_cast<float>(wide);
    }
    static nlohmann::json write(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* name = "string";
    static void read(const nlohmann::json& v, std::string& out, ReferenceResolver*) {
        if (!v.is_string()) throw FieldError("a string", jsonKind(v));
        out = v.get<std::string>();
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

// Operation parameters taken as views read straight from the argument, which outlives the call.
template <>
struct FieldCodec<std::string_view> {
    static constexpr const char* name = "string";
    static void read(const nlohmann::json& v, std::string_view& out, ReferenceResolver*) {
        if (!v.is_string()) throw FieldError("a string", jsonKind(v));
        out = v.get_ref<const std::string&>();
    }
    static nlohmann::json write(std::string_view v) { return std::string(v); }
};

// Free-form values (operation arguments) pass through as they are.
template <>
struct FieldCodec<nlohmann::json> {
    static constexpr const char* name = "value";
    static void read(const nlohmann::json& v, nlohmann::json& out, ReferenceResolver*) { out = v; }
    static nlohmann::json write(const nlohmann::json& v) { return v; }
};

template <int N, class V>
void readFloats(const nlohmann::json& v, V& out, const char* expected) {
    if (!v.is_array() || v.size() != N) throw FieldError(expected, jsonKind(v));
    for (int i = 0; i < N; ++i) {
        float item = 0.0f;
        try {
            FieldCodec<float>::read(v[static_cast<std::size_t>(i)], item, nullptr);
        } catch (const FieldError& wrong) {
            throw FieldError(expected,
                             jsonKind(v) + " whose item " + std::to_string(i) + " is " + wrong.found());
        }
        out[i] = item;
    }
}

template <>
struct FieldCodec<glm::vec2> {
    static constexpr const char* name = "vec2";
    static void read(const nlohmann::json& v, glm::vec2& out, ReferenceResolver*) {
        readFloats<2>(v, out, "an array of 2 numbers");
    }
    static nlohmann::json write(const glm::vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<glm::vec3> {
    static constexpr const char* name = "vec3";
    static void read(const nlohmann::json& v, glm::vec3& out, ReferenceResolver*) {
        readFloats<3>(v, out, "an array of 3 numbers");
    }
    static nlohmann::json write(const glm::vec3& v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<glm::vec4> {
    static constexpr const char* name = "colour";
    static void read(const nlohmann::json& v, glm::vec4& out, ReferenceResolver*) {
        readFloats<4>(v, out, "an array of 4 numbers");
    }
    static nlohmann::json write(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    static constexpr const char* name = "rotation";
    static void read(const nlohmann::json& v, glm::quat& out, ReferenceResolver*) {
        glm::vec3 degrees;
        readFloats<3>(v, degrees, "an array of 3 angles in degrees");
        out = glm::quat(glm::radians(degrees));
    }
    static nlohmann::json write(const glm::quat& v) {
        const glm::vec3 d = glm::degrees(glm::eulerAngles(v));
        return {d.x, d.y, d.z};
    }
};

// Enumerations are authored by their number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* name = "enum";
    static void read(const nlohmann::json& v, E& out, ReferenceResolver* resolver) {
        int raw = 0;
        FieldCodec<int>::read(v, raw, resolver);
        out = static_cast<E>(raw);
    }
    static nlohmann::json write(E v) { return static_cast<int>(v); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* name = "list";
    static void read(const nlohmann::json& v, std::vector<T>& out, ReferenceResolver* resolver) {
        if (!v.is_array()) throw FieldError("a list", jsonKind(v));
        std::vector<T> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            try {
                FieldCodec<T>::read(v[i], items[i], resolver);
            } catch (const FieldError& inner) {
                throw FieldError("item " + std::to_string(i) + ": " + inner.expected(), inner.found());
            }
        }
        out = std::move(items);
    }
    static nlohmann::json write(const std::vector<T>& items) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& item : items) out.push_back(FieldCodec<T>::write(item));
        return out;
    }
};

// Assets (sounds, sprites, animation controllers) are named in content and owned by the content
// library; a type opts in with a static `assetKind`, which is also the kind the resolver looks up.
template <class A>
requires requires {
    A::assetKind;
}
struct FieldCodec<const A*> {
    static constexpr const char* name = A::assetKind;
    static void read(const nlohmann::json& v, const A*& out, ReferenceResolver* resolver) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!resolver) throw FieldError(std::string("a ") + A::assetKind + " inside a scene", jsonKind(v));
        out = static_cast<const A*>(resolver->asset(A::assetKind, v));
    }
    static nlohmann::json write(const A* asset) { return asset ? nlohmann::json(asset->name) : nullptr; }
};

class GameObject;
class Component;

// References to objects and components: written as a path (or a {"path":..} object) and resolved by
// the content loader. Written out as the path of the object referred to (a component's own object),
// null when empty or gone.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* name = "reference";
    static void read(const nlohmann::json& v, Ref<T>& out, ReferenceResolver* resolver);
    static nlohmann::json write(const Ref<T>& reference);
};

}  // namespace fw
