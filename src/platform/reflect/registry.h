#pragma once

#include <cassert>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/component.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/scene_query.h"
#include "platform/reflect/similar_name.h"
#include "platform/reflect/type_info.h"

namespace fw {

// Filled in by a type's static describe(Registry<T>&): its authored fields and public operations.
//
//     static void describe(Registry<LevelManager>& r) {
//         r.field("time", &LevelManager::time);
//         r.operation("Done", &LevelManager::Done);
//     }
//
// r.purpose("...") says in a sentence what the type is for. Game rules on authored values sit beside
// the fields and content loading checks them:
//     r.positive("speed");                              moved or divided by: above zero
//     r.required("waypoint", "the course it follows");  a reference set once the scene is built
//     r.tags({"Up", "Down"});                           object tags the code compares against
//     r.choices("motion", {"WALK", "RUN"});            an enumeration's values, by number
//     r.tagNames("Tags");                               a field naming object tags: known tags only
//     r.rule("vehicle", "a vehicle with a body", [](const T& self, const SceneQuery& scene)
//            -> std::optional<std::string> { ... what was found, when broken ... });
//                                                       ("" for a rule on the whole component)
//     r.stageTask();                                    a task a level's task list may name
//     r.perScene(512, "the crowd steers no more");      at most so many in one scene
template <class T>
class Registry {
public:
    explicit Registry(TypeInfo& info) : info_(info) {}

    template <class M>
    Registry& field(std::string name, M T::*member) {
        static const T pristine{};
        FieldInfo field;
        field.name = std::move(name);
        field.typeName = FieldCodec<M>::name;
        field.defaultValue = FieldCodec<M>::write(pristine.*member);
        field.valueSchema = &FieldCodec<M>::schema;
        field.read = [member](void* self, const nlohmann::json& value, ReferenceResolver* resolver) {
            FieldCodec<M>::read(value, static_cast<T*>(self)->*member, resolver);
        };
        field.write = [member](const void* self) {
            return FieldCodec<M>::write(static_cast<const T*>(self)->*member);
        };
        if constexpr (std::is_arithmetic_v<M> || std::is_enum_v<M>) {
            field.number = [member](const void* self) -> std::optional<double> {
                const M& value = static_cast<const T*>(self)->*member;
                if constexpr (std::is_enum_v<M>) return static_cast<double>(static_cast<long long>(value));
                else return static_cast<double>(value);
            };
        }
        if constexpr (std::is_constructible_v<bool, const M&> && !std::is_arithmetic_v<M>) {
            field.isSet = [member](const void* self) {
                return static_cast<bool>(static_cast<const T*>(self)->*member);
            };
        }
        info_.fields_.push_back(std::move(field));
        return *this;
    }

    // What the type is for, in a sentence: the first line of its entry in the reference of types.
    Registry& purpose(std::string text) {
        info_.purpose_ = std::move(text);
        return *this;
    }

    // The named number field must be above zero.
    Registry& positive(std::string_view name) {
        FieldInfo& rule = existing(name);
        assert(rule.number && "positive() needs a number field");
        rule.mustBePositive = true;
        return *this;
    }

    // The named reference field must be set in every scene; what says what the game needs it for.
    Registry& required(std::string_view name, std::string what) {
        FieldInfo& rule = existing(name);
        assert(rule.isSet && "required() needs a reference field");
        rule.requiredFor = std::move(what);
        return *this;
    }

    // The named enumeration field takes the values 0 to names.size() - 1, named so in faults.
    Registry& choices(std::string_view name, std::initializer_list<std::string_view> names) {
        FieldInfo& rule = existing(name);
        assert(rule.number && "choices() needs an enumeration field");
        rule.choices.assign(names.begin(), names.end());
        return *this;
    }

    Registry& tagNames(std::string_view name) {
        existing(name).holdsTags = true;
        return *this;
    }

    // A rule checked once the whole scene is built: broken(self, scene) gives what was found when
    // the value breaks it, and expected says what the game needs. A rule on no field ("") is on the
    // component as a whole.
    template <class F>
    Registry& rule(std::string_view name, std::string expected, F broken) {
        FieldRule rule{std::move(expected),
                       [broken](const void* self, const SceneQuery& scene) -> std::optional<std::string> {
                           return broken(*static_cast<const T*>(self), scene);
                       }};
        (name.empty() ? info_.rules_ : existing(name).rules).push_back(std::move(rule));
        return *this;
    }

    Registry& stageTask() {
        info_.stageTask_ = true;
        return *this;
    }

    Registry& perScene(std::size_t limit, std::string reason) {
        info_.perSceneLimit_ = limit;
        info_.perSceneLimitReason_ = std::move(reason);
        return *this;
    }

    Registry& tags(std::span<const std::string_view> names) {
        for (std::string_view name : names) info_.tags_.emplace_back(name);
        return *this;
    }
    Registry& tags(std::initializer_list<std::string_view> names) {
        return tags(std::span<const std::string_view>(names.begin(), names.size()));
    }

    template <class R, class... Args>
    Registry& operation(std::string name, R (T::*method)(Args...)) {
        return addOperation<Args...>(std::move(name), method);
    }
    // Operations that only read are called the same way.
    template <class R, class... Args>
    Registry& operation(std::string name, R (T::*method)(Args...) const) {
        return addOperation<Args...>(std::move(name), method);
    }

private:
    template <class... Args, class Method>
    Registry& addOperation(std::string name, Method method) {
        OperationInfo op;
        op.name = std::move(name);
        op.parameterTypes = {FieldCodec<std::decay_t<Args>>::name...};
        op.checkArgument = []([[maybe_unused]] std::size_t index,
                              [[maybe_unused]] const nlohmann::json& argument,
                              [[maybe_unused]] ReferenceResolver* resolver) {
            [[maybe_unused]] std::size_t at = 0;
            ((at++ == index ? checkValue<std::decay_t<Args>>(argument, resolver) : void()), ...);
        };
        op.invoke = [method](void* self, const std::vector<nlohmann::json>& arguments,
                             ReferenceResolver* resolver) {
            return invokeWith<Args...>(static_cast<T*>(self), method, arguments, resolver,
                              std::index_sequence_for<Args...>{});
        };
        info_.operations_.push_back(std::move(op));
        return *this;
    }

    FieldInfo& existing(std::string_view name) {
        for (FieldInfo& field : info_.fields_)
            if (field.name == name) return field;
        assert(false && "a rule for a field that is not registered");
        std::abort();
    }

    template <class V>
    static void checkValue(const nlohmann::json& argument, ReferenceResolver* resolver) {
        V scratch{};
        FieldCodec<V>::read(argument, scratch, resolver);
    }

    template <class... Args, class Method, std::size_t... I>
    static nlohmann::json invokeWith(T* self, Method method, const std::vector<nlohmann::json>& arguments,
                                     [[maybe_unused]] ReferenceResolver* resolver,
                                     std::index_sequence<I...>) {
        using R = decltype((self->*method)(std::declval<std::decay_t<Args>&>()...));
        std::tuple<std::decay_t<Args>...> values;
        (readArgument<I>(std::get<I>(values), arguments, resolver), ...);
        (void)arguments;
        if constexpr (std::is_void_v<R>) {
            (self->*method)(std::get<I>(values)...);
            return nullptr;
        } else if constexpr (requires { FieldCodec<std::decay_t<R>>::write(std::declval<const R&>()); }) {
            return FieldCodec<std::decay_t<R>>::write((self->*method)(std::get<I>(values)...));
        } else {
            (self->*method)(std::get<I>(values)...);
            return nullptr;
        }
    }

    template <std::size_t I, class V>
    static void readArgument(V& value, const std::vector<nlohmann::json>& arguments,
                             ReferenceResolver* resolver) {
        try {
            FieldCodec<V>::read(arguments[I], value, resolver);
        } catch (const FieldError& inner) {
            throw FieldError("argument " + std::to_string(I + 1) + " as " + inner.expected(), inner.found());
        }
    }

    TypeInfo& info_;
};

template <class T>
const TypeInfo& TypeInfo::of() {
    static const TypeInfo info = [] {
        TypeInfo built;
        // Components name themselves through their Behaviour base; records go by their C++ name.
        if constexpr (std::is_base_of_v<Component, T>) {
            static_assert(
                requires { requires std::is_same_v<typename T::DescribedType, T>; },
                "a component content can name derives from its own fw::Behaviour base: "
                "class T : public fw::Behaviour<T, \"T\"> (or Behaviour<T, \"T\", Base>)");
            built.name_ = std::string(T::kTypeName);
            built.add_ = [](GameObject& object) -> Component& { return object.addComponent<T>(); };
            built.cast_ = [](Component& component) -> void* { return dynamic_cast<T*>(&component); };
        } else {
            built.name_ = readableTypeName(typeid(T));
        }
        Registry<T> registry(built);
        T::describe(registry);
        return built;
    }();
    return info;
}

// A plain record with a static describe() (stage entries, level entries, camera framings) is written
// as a JSON object of its fields.
template <class R>
requires requires(Registry<R>& r) {
    R::describe(r);
}
struct FieldCodec<R> {
    static constexpr const char* name = "record";
    static void read(const nlohmann::json& v, R& out, ReferenceResolver* resolver) {
        if (!v.is_object()) throw FieldError("an object", jsonKind(v));
        const TypeInfo& info = TypeInfo::of<R>();
        for (const auto& [key, value] : v.items()) {
            const FieldInfo* field = info.field(key);
            if (!field) {
                std::vector<std::string_view> names;
                for (const FieldInfo& known : info.fields()) names.push_back(known.name);
                throw FieldError("a field of " + info.name(), "\"" + key + "\"" + didYouMean(key, names));
            }
            try {
                field->read(&out, value, resolver);
            } catch (const FieldError& inner) {
                throw FieldError(key + ": " + inner.expected(), inner.found());
            }
        }
    }
    static nlohmann::json write(const R& v) {
        nlohmann::json out = nlohmann::json::object();
        for (const FieldInfo& field : TypeInfo::of<R>().fields()) out[field.name] = field.write(&v);
        return out;
    }
    static nlohmann::json schema() { return TypeInfo::of<R>().fieldsSchema(); }
};

template <class T>
void FieldCodec<Ref<T>>::read(const nlohmann::json& v, Ref<T>& out, ReferenceResolver* resolver) {
    if (v.is_null()) {
        out.reset();
        return;
    }
    if (!resolver) throw FieldError("a reference inside a scene", jsonKind(v));
    if constexpr (std::is_same_v<T, GameObject>) {
        out = resolver->object(v);
    } else {
        std::string_view wanted;
        if constexpr (!std::is_same_v<T, Component>) wanted = TypeInfo::of<T>().name();
        Component* found = resolver->component(v, wanted);
        T* typed = dynamic_cast<T*>(found);
        if (found && !typed)
            throw FieldError("a " + std::string(wanted), "a " + std::string(found->typeName()));
        out = typed;
    }
}

template <class T>
nlohmann::json FieldCodec<Ref<T>>::write(const Ref<T>& reference) {
    const T* target = reference.get();
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return target->path();
    } else {
        return target->gameObject().path();
    }
}

}  // namespace fw
