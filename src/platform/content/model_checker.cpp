/*
 * Checks the parsed JSON of a glTF model in stages and collects its picture URIs and the contents
 * of its buffer files. check() runs the stages in a fixed order: shape and indices, then fields,
 * then limits, views, depth and picture URIs, and buffers last. It stops between groups of stages
 * because the later ones read values without testing them again. The first two stages are driven
 * by tables of path patterns that forEachMatch() expands over the document. Problems pass through
 * fault(), which also sets faulty_; nothing clears that flag, so a checker serves one model.
 */
#include "platform/content/model_checker.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "platform/core/regular_file.h"
#include "platform/reflect/field_codec.h"

namespace fw {
namespace {

using json = nlohmann::json;
using Pointer = ModelChecker::Pointer;

// Fields that hold an index into one of the file's top-level arrays ("*" is every element or member).
struct IndexField {
    std::string_view pattern;
    const char* into;
};
// A pattern that matches nothing is no fault here, so an optional index may be left out; kFields
// says which ones are required. A new index field needs its row here, as this table is what gets
// its range checked.
constexpr IndexField kIndexFields[] = {
    {"/scene", "scenes"},
    {"/scenes/*/nodes/*", "nodes"},
    {"/nodes/*/children/*", "nodes"},
    {"/nodes/*/mesh", "meshes"},
    {"/meshes/*/primitives/*/indices", "accessors"},
    {"/meshes/*/primitives/*/attributes/*", "accessors"},
    {"/meshes/*/primitives/*/material", "materials"},
    {"/accessors/*/bufferView", "bufferViews"},
    {"/bufferViews/*/buffer", "buffers"},
    {"/textures/*/source", "images"},
    {"/images/*/bufferView", "bufferViews"},
    {"/materials/*/pbrMetallicRoughness/baseColorTexture/index", "textures"},
};
// Entries that must be objects (the glTF library would reject them without saying which).
constexpr std::string_view kObjectFields[] = {
    "/asset",       "/scenes/*",   "/nodes/*",  "/meshes/*",    "/meshes/*/primitives/*",
    "/materials/*", "/textures/*", "/images/*", "/accessors/*", "/bufferViews/*",
    "/buffers/*"};

// What a field of the model holds; an index field's value is checked against its array in kIndexFields.
enum class Holds { Index, Count, Length, Offset, Stride, ComponentType, ValueType, Text, Object, List, Numbers3,
                   Numbers4, Numbers16, Nothing };
// One row of the field table: the objects matched by the pattern may have, or must have, the named
// field, holding what the row says.
struct Field {
    std::string_view in;  // pattern of the objects that have the field
    const char* name;
    Holds holds;
    bool required;
};
constexpr Field kFields[] = {
    {"", "scenes", Holds::List, false},
    {"", "nodes", Holds::List, false},
    {"", "meshes", Holds::List, false},
    {"", "accessors", Holds::List, false},
    {"", "bufferViews", Holds::List, false},
    {"", "buffers", Holds::List, false},
    {"", "materials", Holds::List, false},
    {"", "textures", Holds::List, false},
    {"", "images", Holds::List, false},
    {"/scenes/*", "nodes", Holds::List, false},
    {"/nodes/*", "children", Holds::List, false},
    {"/nodes/*", "matrix", Holds::Numbers16, false},
    {"/nodes/*", "translation", Holds::Numbers3, false},
    {"/nodes/*", "rotation", Holds::Numbers4, false},
    {"/nodes/*", "scale", Holds::Numbers3, false},
    {"/meshes/*", "primitives", Holds::List, true},
    {"/meshes/*/primitives/*", "attributes", Holds::Object, true},
    {"/meshes/*/primitives/*", "mode", Holds::Offset, false},
    {"/accessors/*", "bufferView", Holds::Index, true},
    {"/accessors/*", "componentType", Holds::ComponentType, true},
    {"/accessors/*", "count", Holds::Count, true},
    {"/accessors/*", "type", Holds::ValueType, true},
    {"/accessors/*", "byteOffset", Holds::Offset, false},
    {"/accessors/*", "sparse", Holds::Nothing, false},
    {"/bufferViews/*", "buffer", Holds::Index, true},
    {"/bufferViews/*", "byteLength", Holds::Length, true},
    {"/bufferViews/*", "byteOffset", Holds::Offset, false},
    {"/bufferViews/*", "byteStride", Holds::Stride, false},
    {"/buffers/*", "byteLength", Holds::Length, true},
    {"/buffers/*", "uri", Holds::Text, true},
    {"/images/*", "uri", Holds::Text, false},
    {"/materials/*", "pbrMetallicRoughness", Holds::Object, false},
    {"/materials/*/pbrMetallicRoughness", "baseColorFactor", Holds::Numbers4, false},
    {"/materials/*/pbrMetallicRoughness", "baseColorTexture", Holds::Object, false},
    {"/materials/*/pbrMetallicRoughness/baseColorTexture", "index", Holds::Index, true},
    {"/materials/*/pbrMetallicRoughness/baseColorTexture", "texCoord", Holds::Offset, false},
};

template <class Visit>
void forEachMatch(const json& node, std::string_view pattern, const Pointer& at, const Visit& visit) {
    if (pattern.empty()) {
        visit(node, at);
        return;
    }
    // Drops the leading "/", which every pattern that is not empty must have.
    pattern.remove_prefix(1);
    const std::size_t slash = pattern.find('/');
    const std::string key(pattern.substr(0, slash));
    const std::string_view rest = slash == std::string_view::npos ? "" : pattern.substr(slash);
    if (key == "*" && node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) forEachMatch(node[i], rest, at / i, visit);
    } else if (key == "*" && node.is_object()) {
        for (const auto& [member, value] : node.items()) forEachMatch(value, rest, at / member, visit);
    } else if (node.is_object()) {
        if (const auto found = node.find(key); found != node.end())
            forEachMatch(*found, rest, at / key, visit);
    }
}

// The length must match exactly; whole numbers and fractions both count as numbers.
bool isNumbers(const json& value, std::size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (const json& number : value)
        if (!number.is_number()) return false;
    return true;
}

// Nothing when the value is what is expected, else what is.
std::optional<std::string> unlessMet(bool met, std::string expected) {
    if (met) return std::nullopt;
    return expected;
}

// What a field must hold, or nothing when it does.
std::optional<std::string> fieldProblem(const json& value, Holds holds) {
    // The kind is tested first because the JSON parser stores only whole numbers without a minus
    // sign as unsigned. So -1, 2.0 and "2" all fail before get() is reached.
    const auto unsignedIn = [&](std::uint64_t least, std::uint64_t most) {
        return value.is_number_unsigned() && value.get<std::uint64_t>() >= least &&
               value.get<std::uint64_t>() <= most;
    };
    // Compares as JSON values, so names are matched by their text and a value of another kind
    // simply matches nothing.
    const auto oneOf = [&](const auto& allowed) {
        return std::find(std::begin(allowed), std::end(allowed), value) != std::end(allowed);
    };
    switch (holds) {
        case Holds::Index:
            return std::nullopt;  // checked against its array
        case Holds::Count:
            return unlessMet(unsignedIn(1, ModelChecker::kMaxValues),
                             "a count of 1 to " + std::to_string(ModelChecker::kMaxValues) +
                                 " values (the most one accessor may hold)");
        case Holds::Length:
            return unlessMet(unsignedIn(1, UINT64_MAX), "a length of at least 1 byte");
        case Holds::Offset:
            return unlessMet(unsignedIn(0, UINT64_MAX), "a whole number of at least 0");
        case Holds::Stride:
            // 12 passes; 10 lies in the range but fails as 10 % 4 is 2, and 0 falls below the
            // range.
            return unlessMet(unsignedIn(4, 252) && value.get<std::uint64_t>() % 4 == 0,
                             "a stride of 4 to 252 bytes, a multiple of 4");
        case Holds::ComponentType:
            return unlessMet(oneOf(std::array{5120, 5121, 5122, 5123, 5125, 5126}),
                             "a component type (5120 to 5123, 5125 or 5126)");
        case Holds::ValueType:
            return unlessMet(oneOf(std::array{"SCALAR", "VEC2", "VEC3", "VEC4", "MAT2", "MAT3", "MAT4"}),
                             "SCALAR, VEC2, VEC3, VEC4, MAT2, MAT3 or MAT4");
        case Holds::Text:
            return unlessMet(value.is_string(), "a string");
        case Holds::Object:
            return unlessMet(value.is_object(), "an object");
        case Holds::List:
            return unlessMet(value.is_array(), "an array");
        case Holds::Numbers3:
            return unlessMet(isNumbers(value, 3), "an array of 3 numbers");
        case Holds::Numbers4:
            return unlessMet(isNumbers(value, 4), "an array of 4 numbers");
        case Holds::Numbers16:
            return unlessMet(isNumbers(value, 16), "an array of 16 numbers");
        case Holds::Nothing:
            // Returned whatever the value is, so the mere presence of such a field is a fault.
            return "values stored in full";
    }
    return std::nullopt;
}

// The array an index field points into.
std::string indexedArray(const Field& field) {
    for (const IndexField& index : kIndexFields)
        if (index.pattern == std::string(field.in) + "/" + field.name) return index.into;
    return "";
}

// What the fault says was found. Where a number belongs, a whole number is quoted, as a count of 0
// says more than its kind does; anything else is named by its kind.
std::string foundOf(const json& value, Holds holds) {
    if (holds == Holds::Nothing) return "sparse values";
    const bool number = holds == Holds::Count || holds == Holds::Length || holds == Holds::Offset ||
                        holds == Holds::Stride || holds == Holds::ComponentType;
    return number && value.is_number_integer() ? value.dump() : jsonKind(value);
}

// The byte count a base64 data URI holds, or nothing when it is not one the reader takes.
std::optional<std::uint64_t> dataUriBytes(std::string_view uri) {
    for (const std::string_view prefix :
         {"data:application/octet-stream;base64,", "data:application/gltf-buffer;base64,"}) {
        if (!uri.starts_with(prefix)) continue;
        std::string_view data = uri.substr(prefix.size());
        std::size_t padding = 0;
        // At most two "=" are taken off, the most that base64 padding can have.
        while (!data.empty() && data.back() == '=' && padding < 2) {
            data.remove_suffix(1);
            ++padding;
        }
        if ((data.size() + padding) % 4 != 0) return std::nullopt;
        // Works from the lengths alone: four characters carry three bytes, less one for each "=".
        // "AAAA" gives 3, "AAA=" gives 4 / 4 * 3 - 1 = 2 and "AA==" gives 1. Text whose length is
        // no multiple of 4 was turned away above.
        return (data.size() + padding) / 4 * 3 - padding;
    }
    return std::nullopt;
}

// The digit's value, 0 to 15, or -1 for any other character, which decodedUri() takes as a broken
// escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ModelChecker::isDataUri(std::string_view uri) {
    return uri.starts_with("data:");
}

ModelChecker::ModelChecker(const ContentFolder& folder, const std::filesystem::path& file, FaultList& faults)
    : folder_(folder), path_(file), file_(folder.relative(file)), faults_(faults) {}

// Copies the text and turns each escape into one byte, so "a%20b" becomes "a b". The result is not
// scanned again: "%2541" becomes "%41" and stays so.
std::optional<std::string> ModelChecker::decodedUri(std::string_view uri) {
    std::string decoded;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            decoded += uri[i];
            continue;
        }
        // Both digits must lie inside the text; a URI ending in "%4" gets -1 here instead of a
        // read past its end.
        const int high = i + 2 < uri.size() ? hexDigit(uri[i + 1]) : -1;
        const int low = i + 2 < uri.size() ? hexDigit(uri[i + 2]) : -1;
        // A NUL is refused since it would end the name early wherever the path is handled as a C
        // string.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        // Steps over the two digits; the loop's own step moves past the last of them.
        i += 2;
    }
    return decoded;
}

// The early returns carry the preconditions of what follows. checkShape() proves that indices are
// in range and checkFields() that required fields exist with the right kind, so later stages may
// use at(), get() and [] freely. The three checks after the node limit run together, so their
// faults are reported in one go, and no buffer file is opened until all of them have passed.
bool ModelChecker::check(const nlohmann::json& root) {
    checkShape(root);
    if (faulty_) return false;
    checkFields(root);
    if (faulty_) return false;
    const auto nodes = root.find("nodes");
    // Comes before checkDepth(), so that walk is bounded by kMaxNodes; exactly 10000 nodes still
    // pass.
    if (nodes != root.end() && nodes->size() > kMaxNodes) {
        fault(Pointer("/nodes"), "at most " + std::to_string(kMaxNodes) + " nodes",
              std::to_string(nodes->size()) + " nodes");
        return false;
    }
    checkViews(root);
    checkDepth(root);
    decodeImageUris(root);
    if (faulty_) return false;
    readBuffers(root);
    return !faulty_;
}

// Rebuilds the library's pointer as a JsonPath for the fault list. The steps come off the back,
// last one first, so they are gathered and then added in reverse. An empty pointer leaves the
// default path, the whole document. Setting faulty_ here is what makes check() stop, so a fault
// added to faults_ directly would go unnoticed by it.
void ModelChecker::fault(const Pointer& where, std::string expected, std::string found) {
    faulty_ = true;
    JsonPath path;
    Pointer rest = where;
    std::vector<std::string> steps;
    while (!rest.empty()) {
        steps.push_back(rest.back());
        rest.pop_back();
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) path = path / *step;
    faults_.add(file_, path, std::move(expected), std::move(found));
}

// A root that is not an object ends the check at once, since the patterns and lookups below all
// start from its members. Otherwise the version, the object entries and the indices are all
// checked, even when one of them has already failed.
void ModelChecker::checkShape(const nlohmann::json& root) {
    if (!root.is_object()) {
        fault(Pointer(), "a glTF 2.0 model (a JSON object)", jsonKind(root));
        return;
    }
    checkVersion(root);
    for (const std::string_view pattern : kObjectFields)
        forEachMatch(root, pattern, Pointer(), [&](const json& value, const Pointer& at) {
            if (!value.is_object()) fault(at, "an object", jsonKind(value));
        });
    for (const IndexField& field : kIndexFields)
        forEachMatch(root, field.pattern, Pointer(),
                     [&](const json& value, const Pointer& at) { checkIndex(root, value, at, field.into); });
}

void ModelChecker::checkVersion(const nlohmann::json& root) {
    const auto asset = root.find("asset");
    if (asset != root.end() && !asset->is_object()) return;  // reported as not an object
    const json* version = nullptr;
    if (asset != root.end())
        if (const auto found = asset->find("version"); found != asset->end()) version = &*found;
    // Only the string "2.0" passes; the number 2.0 does not. A missing asset and a missing version
    // both end here as "nothing".
    if (!version || *version != "2.0")
        fault(Pointer("/asset/version"), "\"2.0\" (a glTF 2.0 model)",
              version ? jsonKind(*version) : "nothing");
}

void ModelChecker::checkIndex(const nlohmann::json& root, const nlohmann::json& value, const Pointer& where,
                              const char* into) {
    const auto array = root.find(into);
    // An array that is missing or is not an array counts as empty, so any index into it is a
    // fault.
    const std::size_t count = array != root.end() && array->is_array() ? array->size() : 0;
    if (value.is_number_unsigned() && value.get<std::size_t>() < count) return;
    const std::string expected =
        count == 0 ? "an index into /" + std::string(into) + ", which is empty"
                   : "an index into /" + std::string(into) + " (0 to " + std::to_string(count - 1) + ")";
    fault(where, expected, value.is_number_integer() ? value.dump() : jsonKind(value));
}

// Goes through kFields row by row and looks the field up in each object its pattern matches.
// Optional fields are checked only when written; required ones are faults when absent.
void ModelChecker::checkFields(const nlohmann::json& root) {
    for (const Field& field : kFields)
        forEachMatch(root, field.in, Pointer(), [&](const json& object, const Pointer& at) {
            // Such a value was faulted already, by kObjectFields or by the row that says its
            // parent's field holds an object.
            if (!object.is_object()) return;
            const auto value = object.find(field.name);
            if (value == object.end()) {
                // The wording for a missing field comes from testing a null value, which fails for
                // every required kind but Index. Index reports no problem of its own, so its text
                // is built from the array it points into.
                if (field.required)
                    fault(at / field.name,
                          field.holds == Holds::Index ? "an index into /" + indexedArray(field)
                                                      : fieldProblem(json(), field.holds).value_or(""),
                          "nothing");
                return;
            }
            if (const auto problem = fieldProblem(*value, field.holds))
                fault(at / field.name, *problem, foundOf(*value, field.holds));
        });
}

// Walked with a list of its own rather than by recursion, so that a deep chain of nodes is a fault and
// not the end of the stack.
void ModelChecker::checkDepth(const nlohmann::json& root) {
    const auto scenes = root.find("scenes");
    if (scenes == root.end() || scenes->empty()) return;
    const auto chosen = root.find("scene");
    // Without a "scene" the first one is walked; the others are not. A written index is in range
    // by now, as checkShape() has tested it.
    const std::size_t scene = chosen == root.end() ? 0 : chosen->get<std::size_t>();
    const auto rootList = (*scenes)[scene].find("nodes");
    if (rootList == (*scenes)[scene].end() || rootList->empty()) return;
    const json& nodes = root.at("nodes");  // there, since the roots index into it
    struct Step {
        std::size_t node;
        std::size_t depth;
        Pointer at;
    };
    std::vector<Step> open;
    const Pointer roots = Pointer("/scenes") / scene / "nodes";
    for (std::size_t i = 0; i < rootList->size(); ++i)
        open.push_back({(*rootList)[i].get<std::size_t>(), 1, roots / i});
    // Marks nodes already visited, which also ends the walk on a loop: with 0 a child of 1 and 1 a
    // child of 0, the second arrival at 0 is skipped.
    std::vector<bool> seen(nodes.size(), false);
    while (!open.empty()) {
        const Step step = std::move(open.back());
        open.pop_back();
        if (seen[step.node]) continue;  // a node placed twice is the reader's to report
        seen[step.node] = true;
        // Nodes listed by the scene have depth 1, so a chain of 64 passes and the 65th node is the
        // fault. It is placed at the list entry that led to the node, and the walk stops at the
        // first one.
        if (step.depth > kMaxDepth) {
            fault(step.at, "nodes at most " + std::to_string(kMaxDepth) + " deep below the scene",
                  "node " + std::to_string(step.node) + " at depth " + std::to_string(step.depth));
            return;
        }
        const auto children = nodes[step.node].find("children");
        if (children == nodes[step.node].end()) continue;
        const Pointer at = Pointer("/nodes") / step.node / "children";
        for (std::size_t i = 0; i < children->size(); ++i)
            open.push_back({(*children)[i].get<std::size_t>(), step.depth + 1, at / i});
    }
}

// Relies on the earlier stages: the buffer index is in range, and both lengths are present and
// unsigned. Only byteOffset may be missing, and then counts as 0.
void ModelChecker::checkViews(const nlohmann::json& root) {
    const auto views = root.find("bufferViews");
    if (views == root.end()) return;
    for (std::size_t i = 0; i < views->size(); ++i) {
        const json& view = (*views)[i];
        const std::size_t buffer = view.at("buffer").get<std::size_t>();
        const std::uint64_t size = root.at("buffers")[buffer].at("byteLength").get<std::uint64_t>();
        const std::uint64_t offset = view.value("byteOffset", std::uint64_t{0});
        const std::uint64_t length = view.at("byteLength").get<std::uint64_t>();
        // Subtracts instead of adding offset and length, whose sum could overflow; the first test
        // keeps size - offset from wrapping. In a buffer of 100 bytes, offset 90 leaves 10, so a
        // length of 10 fits and 20 is a fault.
        if (offset <= size && length <= size - offset) continue;
        fault(Pointer("/bufferViews") / i,
              "a view inside buffer " + std::to_string(buffer) + " (" + std::to_string(size) + " bytes)",
              "bytes " + std::to_string(offset) + " to " + std::to_string(offset + length));
    }
}

void ModelChecker::decodeImageUris(const nlohmann::json& root) {
    const auto images = root.find("images");
    if (images == root.end()) return;
    // One slot per picture, so indices match the document's; a picture with only a bufferView
    // leaves its slot empty.
    images_.resize(images->size());
    for (std::size_t i = 0; i < images->size(); ++i) {
        const auto uri = (*images)[i].find("uri");
        if (uri == (*images)[i].end()) {
            if (!(*images)[i].contains("bufferView"))
                fault(Pointer("/images") / i, "a picture's uri or bufferView", "neither");
            continue;
        }
        const std::string& written = uri->get_ref<const std::string&>();
        if (isDataUri(written)) {
            // Kept as written, since decoding is meant for paths. When a picture has both a uri
            // and a bufferView, the uri is what is stored.
            images_[i] = written;
        } else if (const auto decoded = decodedUri(written)) {
            images_[i] = *decoded;
        } else {
            fault(Pointer("/images") / i / "uri", kEscapes, "\"" + written + "\"");
        }
    }
}

// Takes the buffers in order, carrying the running total from one to the next, and stops at the
// first fault so that no further files are read for a model already refused.
void ModelChecker::readBuffers(const nlohmann::json& root) {
    const auto buffers = root.find("buffers");
    if (buffers == root.end()) return;
    std::uint64_t total = 0;
    // Sized beforehand, so that readBuffer() can store a file's bytes under the buffer's own
    // index.
    buffers_.resize(buffers->size());
    for (std::size_t i = 0; i < buffers->size() && !faulty_; ++i)
        readBuffer((*buffers)[i], i, total);
}

// Tests the size limit first, then the URI, then where the path leads, and opens the file only
// after all of these. Each failure returns with one fault.
void ModelChecker::readBuffer(const nlohmann::json& buffer, std::size_t index, std::uint64_t& total) {
    const Pointer where = Pointer("/buffers") / index;
    const std::uint64_t byteLength = buffer.at("byteLength").get<std::uint64_t>();
    // total never exceeds the limit, so the subtraction cannot wrap, while adding a huge
    // byteLength to total could. With 60 MiB taken, 4 MiB are left: a buffer of 4 MiB fits and one
    // of 5 MiB is a fault.
    if (byteLength > kMaxBufferBytes - total) {
        fault(where / "byteLength",
              "at most " + std::to_string(kMaxBufferBytes) + " bytes in all of a model's buffers",
              std::to_string(byteLength) + (total > 0 ? " more after " + std::to_string(total) : ""));
        return;
    }
    total += byteLength;
    const std::string& uri = buffer.at("uri").get_ref<const std::string&>();
    if (isDataUri(uri)) {
        checkDataUri(uri, byteLength, where);
        return;
    }
    const auto decoded = decodedUri(uri);
    if (!decoded) {
        fault(where / "uri", kEscapes, "\"" + uri + "\"");
        return;
    }
    // Judges the decoded text, because that is what gets opened: "%2e%2e/a.bin" has to be seen as
    // "../a.bin". The fault shows the written URI as well when the two differ.
    if (const auto problem = ContentFolder::writtenPathProblem(*decoded)) {
        fault(where / "uri", ContentFolder::kInsideFolder,
              *problem + (*decoded == uri ? "" : " (decoded from \"" + uri + "\")"));
        return;
    }
    const std::filesystem::path target = path_.parent_path() / *decoded;
    // The text of a path cannot show where links on the disk lead, so the joined path is tested
    // too, before the read.
    if (folder_.leadsOutside(target)) {
        fault(where / "uri", ContentFolder::kInsideFolder, "a link to a place outside it");
        return;
    }
    // Only as far as the buffer reaches: a file longer than its byteLength is not read past it.
    RegularFile::Contents contents = RegularFile::read(target, byteLength);
    const std::string name = "\"" + folder_.relative(target) + "\"";
    if (contents.problem == RegularFile::kMissing) {
        fault(where / "uri", "a file beside the model", "no file " + name);
    } else if (!contents.problem.empty()) {
        fault(where / "uri", "a buffer file beside the model", name + ", which " + contents.problem);
    } else if (contents.bytes.size() < byteLength) {
        // A short file is faulted at byteLength, not at the uri, since the file was found and the
        // number is what disagrees with it.
        fault(where / "byteLength",
              "at most the " + std::to_string(contents.bytes.size()) + " bytes of " + *decoded,
              std::to_string(byteLength));
    } else {
        buffers_[index] = std::move(contents.bytes);
    }
}

// Compares the size worked out from the URI's text with byteLength. They must be equal, unlike for
// a file, which may be longer. A URI with no data gives 0 and so always differs, as byteLength is
// at least 1.
void ModelChecker::checkDataUri(const std::string& uri, std::uint64_t byteLength, const Pointer& where) {
    const auto bytes = dataUriBytes(uri);
    if (!bytes)
        fault(where / "uri", "a base64 data URI of application/octet-stream or application/gltf-buffer",
              "another data URI");
    else if (*bytes != byteLength)
        fault(where / "byteLength", "the " + std::to_string(*bytes) + " bytes its data URI holds",
              std::to_string(byteLength));
}

}  // namespace fw
