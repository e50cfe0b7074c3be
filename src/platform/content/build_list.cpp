/*
 * Turns the scene list of a build file into entries whose places serve as build indices. read()
 * takes the array out of the document and passes its values to add() in order; add() checks the
 * name, then the path, and keeps the entry only if both pass. Faults go into the shared list
 * instead of being thrown, so one bad entry does not hide the faults of those after it.
 */
#include "platform/content/build_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/content/json_object_reader.h"

namespace fw {
namespace {

// Sizes are compared first because std::equal reads as many characters of b as a has. The unsigned
// char parameters matter too: tolower() is undefined for negative char values.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

BuildList BuildList::read(const JsonDocument& document, const std::set<std::string>& sceneFiles,
                          FaultList& faults) {
    BuildList list;
    const JsonObjectReader file(document.root, document.file, JsonObjectReader::Pointer(), faults,
                                "a build list", {"scenes"});
    if (!file.valid()) return list;
    const nlohmann::json* scenes = file.array("scenes");
    // array() gives null for an absent list too, so has() singles out that case for this fault.
    if (!scenes && !file.has("scenes")) file.fault("scenes", "the list of scenes in build order", "nothing");
    if (!scenes) return list;
    for (std::size_t i = 0; i < scenes->size(); ++i)
        list.add((*scenes)[i], file.pointer("scenes") / i, document, sceneFiles, faults);
    return list;
}

void BuildList::add(const nlohmann::json& value, const JsonPath& at, const JsonDocument& document,
                    const std::set<std::string>& sceneFiles, FaultList& faults) {
    const JsonObjectReader entry(value, document.file, at, faults, "a scene entry", {"name", "file"});
    const auto name = entry.require<std::string>("name", "a scene name");
    const auto file = entry.require<std::string>("file", "a scene file");
    if (!name || !file) return;
    if (name->empty()) return entry.fault("name", "a scene name", "an empty string");
    if (const Entry* earlier = sameName(*name))
        return entry.fault("name", "a scene name not used before",
                           "\"" + *name + "\", already \"" + earlier->name + "\"");
    if (auto problem = ContentFolder::writtenPathProblem(*file))
        return entry.fault("file", ContentFolder::kInsideFolder, *problem);
    // "scenes/./main_menu.json" becomes "scenes/main_menu.json", the form sceneFiles is searched
    // for and the entry keeps.
    const std::string normal = std::filesystem::path(*file).lexically_normal().generic_string();
    if (!sceneFiles.contains(normal))
        return entry.fault("file", "a scene file below scenes/", "no file \"" + *file + "\"");
    entries_.push_back({*name, normal});
}

// The pointer leads into entries_, so it holds only until the next push_back; add() uses it before
// that.
const BuildList::Entry* BuildList::sameName(const std::string& name) const {
    for (const Entry& entry : entries_)
        if (equalIgnoringCase(entry.name, name)) return &entry;
    return nullptr;
}

}  // namespace fw
