#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/fault_list.h"
#include "platform/reflect/field_codec.h"

namespace fw {

// Reads the keys of one JSON object in a content file. A value that is not an object, a key that is not
// among the known ones, a missing required key and a value of the wrong kind each become one fault
// at its JSON pointer; the reader then hands back nothing for it and reading goes on.
class JsonObjectReader {
public:
    using Pointer = JsonPath;

    JsonObjectReader(const nlohmann::json& value, const std::string& file, Pointer at, FaultList& faults,
                     std::string_view what, std::initializer_list<std::string_view> keys);

    bool valid() const { return valid_; }
    const std::string& file() const { return file_; }
    const Pointer& at() const { return at_; }
    Pointer pointer(std::string_view key) const { return at_ / key; }
    Pointer item(std::string_view key, std::size_t index) const { return at_.item(key, index); }
    FaultList& faults() const { return faults_; }

    // Only known keys are read; the others are faults already.
    bool has(std::string_view key) const { return get(key) != nullptr; }
    const nlohmann::json* get(std::string_view key) const;
    // The value read by the engine's codec for T; nothing when absent or of the wrong kind.
    template <class T>
    std::optional<T> read(std::string_view key) const;
    // As read(), and a fault when the key is missing.
    template <class T>
    std::optional<T> require(std::string_view key, std::string_view expected) const;
    const nlohmann::json* array(std::string_view key) const;
    const nlohmann::json* object(std::string_view key) const;

    void fault(std::string_view key, std::string expected, std::string found) const;

private:
    // Finds each known key's value, and faults the others.
    void readKeys(std::string_view what);
    // The key's place among the known ones; keyCount_ when it is not one.
    std::size_t slotOf(std::string_view key) const;

    // The most keys a kind of object has: readers are made for every object of a content file, so
    // their keys are held without an allocation.
    static constexpr std::size_t kMaxKeys = 12;

    const nlohmann::json& value_;
    const std::string& file_;  // the document's own name, which outlives the reader
    std::array<std::string_view, kMaxKeys> keys_;
    std::array<const nlohmann::json*, kMaxKeys> values_{};  // each known key's value, if written
    std::size_t keyCount_;
    Pointer at_;
    FaultList& faults_;
    bool valid_;
};

template <class T>
std::optional<T> JsonObjectReader::read(std::string_view key) const {
    const nlohmann::json* value = get(key);
    if (!value) return std::nullopt;
    T out{};
    try {
        FieldCodec<T>::read(*value, out, nullptr);
    } catch (const FieldError& wrong) {
        fault(key, wrong.expected(), wrong.found());
        return std::nullopt;
    }
    return out;
}

template <class T>
std::optional<T> JsonObjectReader::require(std::string_view key, std::string_view expected) const {
    if (valid_ && !has(key)) {
        fault(key, std::string(expected), "nothing");
        return std::nullopt;
    }
    return read<T>(key);
}

}  // namespace fw
