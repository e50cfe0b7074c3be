#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset_catalog.h"
#include "platform/content/build_list.h"
#include "platform/content/content_error.h"
#include "platform/content/content_folder.h"
#include "platform/content/json_document.h"
#include "platform/content/object_count.h"
#include "platform/content/scene_plan.h"

namespace fw {

class GameObject;
class ScenePlanRecorder;
class SceneManager;
class TypeRegistry;
class World;

// The game's authored content, read from a content folder:
//   build.json       the scenes in build order (see BuildList)
//   tags.json        {"tags": [...]}: the project's own object tags, beside those the game's code
//                    compares against; designers name them in tag fields ("Car", "NPC"). Optional.
//   scenes/**.json   scene files (see SceneBuilder for the object format)
//   prefabs/**.json  prefabs, named by their path below prefabs/ without ".json" ("beasts/shark")
//   sounds/, sprites/, animators/   assets (see AssetCatalog)
//
// Loading reads every file but the models (read when first drawn) and checks what can be checked
// without building (JSON, assets, the build list). A build scene is built once into a scratch world
// that never wakes the first time a world loads it, so its every field, reference and binding (and
// those of the prefabs it places) is checked before any of it is made; validate() builds every scene and prefab that way at once. The library must outlive
// the scene manager it registers with and the type registry must outlive the library.
class ContentLibrary {
public:
    // Throws ContentError listing every fault found in reading.
    static std::unique_ptr<ContentLibrary> load(const std::filesystem::path& dir, const TypeRegistry& types);
    // Every fault in the folder; none for good content. Never throws for anything the folder holds.
    static std::vector<ContentFault> validate(const std::filesystem::path& dir, const TypeRegistry& types);

    // The faults of one scene file from anywhere, checked with the folder's prefabs and assets (and the
    // faults of those, if any).
    static std::vector<ContentFault> validateSceneFile(const std::filesystem::path& dir,
                                                       const TypeRegistry& types,
                                                       const std::filesystem::path& file);

    // The faults of a scene given as text, checked with this content's prefabs and assets.
    std::vector<ContentFault> checkSceneText(std::string file, std::string text) const;

    // The faults of a scene file of the content ("scenes/main_menu.json"), checked the first time any
    // world asks and remembered after.
    std::vector<ContentFault> faultsOfScene(const std::string& file) const;
    // Adds a builder per build-list scene that makes the scene's objects in the world. A scene with
    // faults throws ContentError listing them when it is loaded, before anything of it is made.
    void registerScenes(SceneManager& scenes) const;
    // Reads and checks a scene file from anywhere (a designer's test scene; its prefabs and assets
    // come from this content) and adds it after the build's scenes, named by its file name.
    // Returns the name it was added under; throws ContentError listing its faults.
    std::string registerSceneFile(const std::filesystem::path& file, SceneManager& scenes) const;
    // Makes a prefab's objects now (under parent, or at the scene root). An unknown prefab is logged
    // and yields an empty object of that name, so the caller carries on.
    GameObject& instantiate(std::string_view prefab, World& world, GameObject* parent = nullptr) const;

    const AudioClip* sound(std::string_view name) const { return assets_.sound(name); }
    const Sprite* sprite(std::string_view name) const { return assets_.sprite(name); }
    const AnimatorController* animator(std::string_view name) const { return assets_.animator(name); }
    const AssetCatalog& assets() const { return assets_; }

    const std::vector<BuildList::Entry>& buildList() const { return build_.entries(); }
    const JsonDocument* prefab(std::string_view name) const;
    std::vector<std::string_view> prefabNames() const;
    bool unreadablePrefab(std::string_view name) const { return unreadablePrefabs_.contains(name); }
    const TypeRegistry& types() const { return types_; }
    // The tags objects may carry: those the code knows and the project's own.
    const std::vector<std::string_view>& tags() const { return tags_; }
    const std::filesystem::path& directory() const { return folder_.root(); }

private:
    ContentLibrary(const std::filesystem::path& dir, const TypeRegistry& types);

    void readAndCheck(FaultList& faults);
    void read(FaultList& faults, AssetCatalog::Reading assets);
    void readScenes(FaultList& faults);
    void readPrefabs(FaultList& faults);
    void readBuildList(FaultList& faults);
    void readProjectTags(FaultList& faults);
    void gatherTags();
    void check(FaultList& faults) const;
    void checkPrefabCycles(FaultList& faults) const;
    void placeFaults(FaultList& faults) const;
    // Reads a scene file and builds it into a scratch world; nothing when it cannot be read.
    std::optional<JsonDocument> checkSceneFile(const std::filesystem::path& file, FaultList& faults) const;
    std::optional<JsonDocument> checkScene(std::optional<JsonDocument> document, FaultList& faults) const;
    // Builds one scene into a scratch world; its prefabs are checked only as far as it places them.
    void checkBuilt(const JsonDocument& scene, FaultList& faults) const;
    // What a check or a first load of a build scene found: its faults, and once it has been built
    // clean, the plan that builds it again.
    struct CheckedScene {
        std::vector<ContentFault> faults;
        std::shared_ptr<const ScenePlan> plan;
    };
    std::optional<CheckedScene> checked(const std::string& file) const;
    void rememberFaults(const std::string& file, std::vector<ContentFault> faults) const;
    void rememberPlan(const std::string& file, ScenePlanRecorder& recorder) const;
    // prefabsChecked: an oversized prefab the document places has that fault itself.
    static bool withinObjectCap(const JsonDocument& document, ObjectCount::Total total, FaultList& faults,
                                bool prefabsChecked);
    void buildScene(const std::string& file, World& world) const;
    // Builds a scene known to be clean from its file, and keeps the plan of the build.
    void buildAndPlan(const std::string& file, const JsonDocument& scene, World& world) const;
    // What a world needs from the content while it plays: the type table and the argument resolver.
    void installRuntime(World& world) const;

    ContentFolder folder_;
    const TypeRegistry& types_;
    AssetCatalog assets_;
    std::map<std::string, JsonDocument, std::less<>> scenes_;   // by file, "scenes/main_menu.json"
    std::set<std::string> sceneFiles_;                          // every scene file, read or not
    std::map<std::string, JsonDocument, std::less<>> prefabs_;  // by prefab name
    std::set<std::string, std::less<>> unreadablePrefabs_;
    BuildList build_;
    std::vector<std::string> projectTags_;
    std::vector<std::string_view> tags_;  // gathered once the project's tags are read
    // Each build scene checked so far; worlds on several threads share the library.
    mutable std::mutex checkedMutex_;
    mutable std::map<std::string, CheckedScene, std::less<>> checkedScenes_;
};

}  // namespace fw
