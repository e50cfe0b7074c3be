#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/content/content_folder.h"
#include "platform/content/fault_list.h"
#include "platform/content/json_document.h"

namespace fw {

// content/build.json: the scenes of the build in build order, each a name and a scene file below
// scenes/; a scene's build index is its place in the list.
//
//     {"scenes": [{"name": "MainMenu", "file": "scenes/main_menu.json"}, ...]}
//
// Names are unique, also ignoring letter case (scene loads fall back to that), and every file must
// be one of the scene files that were read.
class BuildList {
public:
    struct Entry {
        std::string name;
        std::string file;  // relative to the content folder, e.g. "scenes/main_menu.json"
    };

    static BuildList read(const JsonDocument& document, const std::set<std::string>& sceneFiles,
                          FaultList& faults);

    const std::vector<Entry>& entries() const { return entries_; }

private:
    void add(const nlohmann::json& value, const JsonPath& at, const JsonDocument& document,
             const std::set<std::string>& sceneFiles, FaultList& faults);
    const Entry* sameName(const std::string& name) const;

    std::vector<Entry> entries_;
};

}  // namespace fw
