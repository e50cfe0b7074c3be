#include "platform/content/json_document.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/content/json_locator.h"
#include "platform/content/json_path.h"

namespace fw {
namespace {

using json = nlohmann::json;

// "unexpected '}'; expected string literal" from the library's longer message.
std::string reasonOf(const std::exception& error) {
    std::string reason = error.what();
    const std::size_t dash = reason.find(" - ");
    if (dash != std::string::npos) return reason.substr(dash + 3);
    const std::size_t bracket = reason.find("] ");
    return bracket == std::string::npos ? reason : reason.substr(bracket + 2);
}

// A long token cut short for a message.
std::string shortened(const std::string& token) {
    if (token.size() <= 24) return token;
    return token.substr(0, 20) + "... (" + std::to_string(token.size()) + " characters)";
}

// Builds the document's values from the parser's events and stops at the first thing it must not
// accept. Keeps where each open object or array sits, so that a fault can name the value it is about;
// the path is written out only then.
class DocumentBuilder : public nlohmann::json_sax<json> {
public:
    DocumentBuilder(const std::string& file, const std::string& text, FaultList& faults)
        : file_(file), text_(text), faults_(faults) {}

    json root;

    bool null() override { return add(nullptr) != nullptr; }
    bool boolean(bool value) override { return add(value) != nullptr; }
    bool number_integer(number_integer_t value) override { return add(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return add(value) != nullptr; }
    bool number_float(number_float_t value, const string_t&) override { return add(value) != nullptr; }
    bool string(string_t& value) override { return add(std::move(value)) != nullptr; }
    bool binary(binary_t& value) override { return add(json::binary(std::move(value))) != nullptr; }
    bool key(string_t& value) override {
        key_ = std::move(value);
        return true;
    }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        // The parser stands just past the token it could not take.
        const std::size_t tokenStart = position >= token.size() ? position - token.size() : 0;
        const TextPlace place =
            JsonLocator(text_).placeOf(error.id == 406 ? tokenStart : position - (position > 0));
        if (error.id == 406) {
            fail(nextPath().to_string(), "a number a double can hold", "the number " + shortened(token), place);
        } else {
            fail("", "valid JSON", "a syntax error (" + reasonOf(error) + ")", place);
        }
        return false;
    }

private:
    // Where an open object or array sits in the one holding it.
    struct Place {
        json* value;
        const std::string* key;  // in an object: its key there, which the object keeps
        std::size_t index;       // in an array
    };

    // The path of the value that goes into the innermost open container next.
    JsonPath nextPath() const {
        JsonPath path;
        for (std::size_t depth = 1; depth < open_.size(); ++depth)
            path = open_[depth - 1].value->is_array() ? path / open_[depth].index : path / *open_[depth].key;
        if (open_.empty()) return path;
        const json& top = *open_.back().value;
        return top.is_array() ? path / top.size() : path / key_;
    }

    // The value placed where the parser stands, with its key when it went into an object; nothing when
    // its object already has that key (which is kept for the fault).
    std::pair<json*, const std::string*> place(json value) {
        if (open_.empty()) {
            root = std::move(value);
            return {&root, nullptr};
        }
        json& top = *open_.back().value;
        if (top.is_array()) {
            top.push_back(std::move(value));
            return {&top.back(), nullptr};
        }
        const auto [at, added] = top.get_ref<json::object_t&>().try_emplace(std::move(key_), std::move(value));
        if (!added) {
            failDuplicate();
            return {nullptr, nullptr};
        }
        return {&at->second, &at->first};
    }

    json* add(json value) { return place(std::move(value)).first; }

    bool open(json container) {
        if (open_.size() >= JsonDocument::kMaxDepth) {
            // A key given twice is the fault here even when it also nests too deep.
            const bool duplicate = open_.back().value->is_object() && open_.back().value->contains(key_);
            if (duplicate) return failDuplicate();
            return failAt(nextPath(),
                          "objects and arrays nested at most " + std::to_string(JsonDocument::kMaxDepth) + " deep",
                          "deeper nesting");
        }
        const bool inArray = !open_.empty() && open_.back().value->is_array();
        const std::size_t index = inArray ? open_.back().value->size() : 0;
        const auto [placed, key] = place(std::move(container));
        if (!placed) return false;
        open_.push_back({placed, key, index});
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    bool failDuplicate() {
        return failAt(nextPath(), "each key once in an object", "\"" + key_ + "\" a second time");
    }

    // The text up to here is sound, so the value can be found in it.
    bool failAt(const JsonPath& at, std::string expected, std::string found) {
        const std::string pointer = at.to_string();
        const TextPlace place = JsonLocator(text_).locate({pointer})[pointer];
        faults_.add({file_, pointer, std::move(expected), std::move(found), place.line, place.column});
        failed_ = true;
        return false;
    }

    void fail(std::string pointer, std::string expected, std::string found, TextPlace place) {
        if (failed_) return;
        faults_.add(
            {file_, std::move(pointer), std::move(expected), std::move(found), place.line, place.column});
        failed_ = true;
    }

    const std::string& file_;
    const std::string& text_;
    FaultList& faults_;
    std::vector<Place> open_;
    string_t key_;
    bool failed_ = false;
};

}  // namespace

std::optional<JsonDocument> JsonDocument::read(const ContentFolder& folder, const std::filesystem::path& path,
                                               FaultList& faults) {
    std::string file = folder.relative(path);
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (!error && bytes > kMaxBytes) {
        faults.add({file, "", "a content file of at most " + std::to_string(kMaxBytes >> 20) + " MiB",
                    "a file of " + std::to_string(bytes) + " bytes"});
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        faults.add({file, "", "a readable file", "a file that cannot be opened"});
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(std::move(file), text.str(), faults);
}

std::optional<JsonDocument> JsonDocument::parse(std::string file, std::string text, FaultList& faults) {
    // The parser would take a NUL byte for the end of the text and ignore what follows.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        const TextPlace place = JsonLocator(text).placeOf(nul);
        faults.add({file, "", "JSON text", "a NUL byte", place.line, place.column});
        return std::nullopt;
    }
    DocumentBuilder builder(file, text, faults);
    if (!json::sax_parse(text, &builder)) return std::nullopt;
    JsonDocument document{std::move(file), std::move(builder.root), std::move(text)};
    return document;
}

void JsonDocument::placeFaults(FaultList& faults) const {
    std::vector<ContentFault*> unplaced = faults.unplaced(file);
    if (unplaced.empty()) return;
    std::vector<std::string> pointers;
    std::erase_if(unplaced, [](const ContentFault* fault) { return fault->pointer.empty(); });
    for (const ContentFault* fault : unplaced) pointers.push_back(fault->pointer);
    const std::map<std::string, TextPlace> places = JsonLocator(text).locate(pointers);
    for (ContentFault* fault : unplaced) {
        const auto found = places.find(fault->pointer);
        if (found == places.end()) continue;
        fault->line = found->second.line;
        fault->column = found->second.column;
    }
}

}  // namespace fw
