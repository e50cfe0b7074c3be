/*
 * Reads one JSON object against a short list of known keys. The constructor matches the written
 * keys to the list once, faulting any stranger, and stores a pointer to each known value; get(),
 * array() and object() then look up that table. Faults go through fault(), which adds the key to
 * the object's path and hands it to the shared fault list.
 */
#include "platform/content/json_object_reader.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/reflect/similar_name.h"

namespace fw {

JsonObjectReader::JsonObjectReader(const nlohmann::json& value, const std::string& file, Pointer at,
                                   FaultList& faults, std::string_view what,
                                   std::initializer_list<std::string_view> keys)
    : value_(value),
      file_(file),
      keys_(),
      keyCount_(keys.size()),
      at_(std::move(at)),
      faults_(faults),
      valid_(value.is_object()) {
    // Tested before the copy, which would otherwise write past the end of keys_. Too many keys is
    // a mistake in the calling code, so it throws instead of becoming a fault.
    if (keys.size() > kMaxKeys) throw std::logic_error("a content object reader for more keys than it holds");
    std::copy(keys.begin(), keys.end(), keys_.begin());
    // values_ stays all null here, so get() finds nothing for any key and one fault covers the
    // whole object.
    if (!valid_) {
        faults_.add(file_, at_, std::string(what), jsonKind(value));
        return;
    }
    readKeys(what);
}

// The list of known keys is spelled out only for a fault: most objects have none.
void JsonObjectReader::readKeys(std::string_view what) {
    for (const auto& [key, value] : value_.items()) {
        if (const std::size_t slot = slotOf(key); slot < keyCount_) {
            // Points into the document, which must therefore outlive the reader. A key written as
            // null still counts as present.
            values_[slot] = &value;
            continue;
        }
        std::string listed;
        const std::vector<std::string_view> names(keys_.begin(), keys_.begin() + keyCount_);
        for (std::string_view name : names) listed += (listed.empty() ? "" : ", ") + std::string(name);
        fault(key, "a key of " + std::string(what) + " (" + listed + ")", "\"" + key + "\"" + didYouMean(key, names));
    }
}

std::size_t JsonObjectReader::slotOf(std::string_view key) const {
    const auto end = keys_.begin() + keyCount_;
    return static_cast<std::size_t>(std::find(keys_.begin(), end, key) - keys_.begin());
}

const nlohmann::json* JsonObjectReader::get(std::string_view key) const {
    const std::size_t slot = slotOf(key);
    return slot < keyCount_ ? values_[slot] : nullptr;
}

const nlohmann::json* JsonObjectReader::array(std::string_view key) const {
    const nlohmann::json* value = get(key);
    // An absent key passes through as nullptr without a fault.
    if (!value || value->is_array()) return value;
    fault(key, "a list", jsonKind(*value));
    return nullptr;
}

const nlohmann::json* JsonObjectReader::object(std::string_view key) const {
    const nlohmann::json* value = get(key);
    if (!value || value->is_object()) return value;
    fault(key, "an object", jsonKind(*value));
    return nullptr;
}

void JsonObjectReader::fault(std::string_view key, std::string expected, std::string found) const {
    faults_.add(file_, pointer(key), std::move(expected), std::move(found));
}

}  // namespace fw
