/*
 * Reads a content folder into memory, checks scenes and prefabs by building them in a world that
 * stays asleep, and builds them in a live world on request. load() throws when reading finds a
 * fault or a prefab places itself, but leaves the full check of a scene to its first load;
 * validate() builds scenes and prefabs up front. Scenes from the build list reach buildScene()
 * through callbacks given to the scene manager, and their faults and first clean plan are
 * remembered under a mutex. Those callbacks, and the hooks set in a world, point at this library,
 * so it must outlive them.
 */
#include "platform/content/content_library.h"

#include <exception>

#include "platform/audio/audio_system.h"
#include "platform/content/scene_builder.h"
#include "platform/content/scene_plan_recorder.h"
#include "platform/content/world_resolver.h"
#include "platform/reflect/type_registry.h"
#include "platform/scenes/scene_manager.h"
#include "platform/world/world.h"

namespace fw {
namespace {

void logFaults(const FaultList& faults, World& world) {
    for (const ContentFault& fault : faults.faults()) world.log().error(fault.text());
}

// For "prefabs/beasts/shark.json" below "prefabs" this gives "beasts/shark". Only the last
// extension goes, so "a.b.json" becomes "a.b".
std::string stemBelow(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::filesystem::path below = file.lexically_relative(folder);
    return below.replace_extension().generic_string();
}

// A world that never wakes, for building content to check it: everything goes under one inactive
// holder, so no game code runs.
struct Scratch {
    World world;
    GameObject* holder;
    explicit Scratch(const TypeRegistry& types) : holder(nullptr) {
        world.setTypes(&types);
        holder = &world.createObject("");
        holder->SetActive(false);
    }
};

}  // namespace

ContentLibrary::ContentLibrary(const std::filesystem::path& dir, const TypeRegistry& types)
    : folder_(dir), types_(types) {}

std::unique_ptr<ContentLibrary> ContentLibrary::load(const std::filesystem::path& dir,
                                                     const TypeRegistry& types) {
    std::unique_ptr<ContentLibrary> library(new ContentLibrary(dir, types));
    FaultList faults;
    library->read(faults, AssetCatalog::Reading::ForALaunch);
    library->checkPrefabCycles(faults);
    library->placeFaults(faults);
    if (!faults.empty()) throw ContentError(faults.faults());
    return library;
}

// A prefab that places itself, however far down, is made while playing (beasts, panels), not only when
// a scene is loaded: the content is refused at once, with the faults validate gives for it.
void ContentLibrary::checkPrefabCycles(FaultList& faults) const {
    ObjectCount counts(*this);
    // The totals are dropped here: the pass is made for what counts notes on the way, which
    // placesItself() is asked about below.
    for (const auto& [name, prefab] : prefabs_) counts.ofPrefab(name);
    Scratch scratch(types_);
    for (const auto& [name, prefab] : prefabs_) {
        // Only prefabs that place themselves are built at launch. Faults in the others show up in
        // validate(), or when a scene or instantiate() builds them.
        if (!counts.placesItself(name)) continue;
        SceneBuilder builder(*this, scratch.world, SceneBuilder::Scope::Unchecked);
        builder.buildPrefab(prefab, name, scratch.holder);
        faults.append(builder.faults());
    }
}

std::vector<ContentFault> ContentLibrary::validate(const std::filesystem::path& dir,
                                                   const TypeRegistry& types) {
    ContentLibrary library(dir, types);
    FaultList faults;
    library.readAndCheck(faults);
    return faults.faults();
}

void ContentLibrary::readAndCheck(FaultList& faults) {
    read(faults, AssetCatalog::Reading::Everything);
    // Runs even when reading found faults, so one call reports both kinds.
    check(faults);
    placeFaults(faults);
}

// Works on the faults already in the list, so it has to come after they are added. The documents
// of build.json and tags.json are not kept in the library; their readers place faults themselves
// before letting go of them.
void ContentLibrary::placeFaults(FaultList& faults) const {
    for (const auto& [file, scene] : scenes_) scene.placeFaults(faults);
    for (const auto& [name, prefab] : prefabs_) prefab.placeFaults(faults);
}

void ContentLibrary::read(FaultList& faults, AssetCatalog::Reading assets) {
    // A missing folder gives this one fault and ends the read, instead of a further one for the
    // missing build list.
    if (!folder_.exists()) {
        faults.add({folder_.root().string(), "", "a content folder", "nothing there"});
        return;
    }
    // The order matters: readBuildList() checks its entries against the sceneFiles_ that
    // readScenes() fills, and gatherTags() needs the project tags already read.
    assets_.load(folder_, assets, faults);
    readPrefabs(faults);
    readScenes(faults);
    readBuildList(faults);
    readProjectTags(faults);
    gatherTags();
}

void ContentLibrary::readScenes(FaultList& faults) {
    for (const auto& file : folder_.files("scenes", ".json", faults)) {
        // Noted before parsing, so a scene file that exists but cannot be read does not also make
        // the build list complain that there is no such file.
        sceneFiles_.insert(folder_.relative(file));
        if (auto document = JsonDocument::read(folder_, file, faults))
            scenes_.emplace(document->file, std::move(*document));
    }
}

void ContentLibrary::readPrefabs(FaultList& faults) {
    for (const auto& file : folder_.files("prefabs", ".json", faults)) {
        const std::string name = stemBelow(file, folder_.root() / "prefabs");
        if (auto document = JsonDocument::read(folder_, file, faults)) {
            prefabs_.emplace(name, std::move(*document));
        } else {
            // The name is kept although there is no document: prefabNames() still lists it, while
            // prefab() gives null for it.
            unreadablePrefabs_.insert(name);
        }
    }
}

void ContentLibrary::readBuildList(FaultList& faults) {
    const std::filesystem::path file = folder_.root() / "build.json";
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        faults.add({"build.json", "", "the build list of scenes", "no such file"});
        return;
    }
    if (auto document = JsonDocument::read(folder_, file, faults)) {
        build_ = BuildList::read(*document, sceneFiles_, faults);
        document->placeFaults(faults);
    }
}

void ContentLibrary::readProjectTags(FaultList& faults) {
    const std::filesystem::path file = folder_.root() / "tags.json";
    std::error_code error;
    // Unlike build.json, this file is optional: without it there are no project tags and no fault.
    if (!std::filesystem::exists(file, error)) return;
    const std::optional<JsonDocument> document = JsonDocument::read(folder_, file, faults);
    if (!document) return;
    // On a const value operator[] requires the key to exist, so contains() is asked first. Any
    // other shape leaves list null and ends in the fault below.
    const nlohmann::json* list =
        document->root.is_object() && document->root.contains("tags") ? &document->root["tags"] : nullptr;
    if (!list || !list->is_array()) {
        faults.add(document->file, JsonPath(), "{\"tags\": [names]}", "no list of tags");
    } else {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& tag = (*list)[i];
            // A bad tag is faulted and skipped while the rest are kept: ["Enemy", "", 3] adds
            // "Enemy" and faults places 1 and 2.
            if (tag.is_string() && !tag.get<std::string>().empty()) {
                projectTags_.push_back(tag.get<std::string>());
            } else {
                faults.add(document->file, JsonPath() / "tags" / i, "a tag name", tag.dump());
            }
        }
    }
    document->placeFaults(faults);
}

void ContentLibrary::gatherTags() {
    // Assigning first replaces earlier contents, so the result is the types' tags followed by the
    // project's in file order. A tag found in both is not merged.
    tags_ = types_.tags();
    tags_.insert(tags_.end(), projectTags_.begin(), projectTags_.end());
}

// Builds everything under one inactive holder, so nothing wakes and no game code runs.
void ContentLibrary::check(FaultList& faults) const {
    Scratch scratch(types_);
    ObjectCount counts(*this);
    for (const auto& [file, scene] : scenes_) {
        // The total is worked out from the documents before anything is built, so an oversized
        // scene makes no objects; its other faults are then not looked for.
        if (!withinObjectCap(scene, counts.ofScene(scene.root), faults, true)) continue;
        SceneBuilder builder(*this, scratch.world, SceneBuilder::Scope::Scene);
        builder.buildScene(scene, scratch.holder);
        faults.append(builder.faults());
    }
    for (const auto& [name, prefab] : prefabs_) {
        if (!withinObjectCap(prefab, counts.ofPrefab(name), faults, true)) continue;
        SceneBuilder builder(*this, scratch.world, SceneBuilder::Scope::Unchecked);
        builder.buildPrefab(prefab, name, scratch.holder);
        faults.append(builder.faults());
    }
}

// Too many objects is the fault of the smallest file that makes too many: a scene placing an oversized
// prefab is not built, and the prefab has the fault.
bool ContentLibrary::withinObjectCap(const JsonDocument& document, ObjectCount::Total total,
                                     FaultList& faults, bool prefabsChecked) {
    if (!total.oversized()) return true;
    // When prefabsChecked is true, the caller also goes through the prefabs, so a scene that is
    // too big because of an oversized prefab returns false without a fault and the prefab gets it.
    // When false, nobody else would report it, so the document takes the fault itself; otherwise a
    // refused scene would look faultless.
    if (!total.placesOversized || !prefabsChecked) {
        const std::string cap = std::to_string(ObjectCount::kCap);
        faults.add({document.file, "", "at most " + cap + " objects made from one scene or prefab",
                    "more than " + cap + " with its prefabs expanded"});
    }
    return false;
}

void ContentLibrary::registerScenes(SceneManager& scenes) const {
    const std::vector<BuildList::Entry>& entries = build_.entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::string file = entries[index].file;
        // The callback holds its own copy of the file name. It sets up the world before building,
        // so the types and finders are in place when objects are made.
        scenes.add(entries[index].name, static_cast<int>(index), [this, file](World& world) {
            installRuntime(world);
            buildScene(file, world);
        });
    }
}

// A scene with faults is still returned, so a result alone does not mean it may be used;
// registerSceneFile() looks at the faults as well.
std::optional<JsonDocument> ContentLibrary::checkSceneFile(const std::filesystem::path& file,
                                                           FaultList& faults) const {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        faults.add({file.generic_string(), "", "a scene file", "no such file"});
        return std::nullopt;
    }
    return checkScene(JsonDocument::read(folder_, file, faults), faults);
}

// Checks text from memory against the content already loaded. The outcome is not remembered, so
// later loads of a scene with the same file name are unaffected.
std::vector<ContentFault> ContentLibrary::checkSceneText(std::string file, std::string text) const {
    FaultList faults;
    checkScene(JsonDocument::parse(std::move(file), std::move(text), faults), faults);
    return faults.faults();
}

std::optional<JsonDocument> ContentLibrary::checkScene(std::optional<JsonDocument> document,
                                                       FaultList& faults) const {
    if (!document) return std::nullopt;
    checkBuilt(*document, faults);
    // checkBuilt() places faults against the library's own documents only. This one was read apart
    // from them, so it does so for itself.
    document->placeFaults(faults);
    return document;
}

// Builds the scene under one inactive holder, so nothing wakes and no game code runs.
void ContentLibrary::checkBuilt(const JsonDocument& scene, FaultList& faults) const {
    if (withinObjectCap(scene, ObjectCount(*this).ofScene(scene.root), faults, false)) {
        Scratch scratch(types_);
        SceneBuilder builder(*this, scratch.world, SceneBuilder::Scope::Scene);
        builder.buildScene(scene, scratch.holder);
        faults.append(builder.faults());
    }
    placeFaults(faults);
}

std::vector<ContentFault> ContentLibrary::faultsOfScene(const std::string& file) const {
    // Moves from the copy that checked() returned, not from the remembered entry.
    if (std::optional<CheckedScene> known = checked(file)) return std::move(known->faults);
    FaultList faults;
    // A file that is not among the scenes gets an empty list, just as a clean scene does.
    if (const auto scene = scenes_.find(file); scene != scenes_.end()) checkBuilt(scene->second, faults);
    rememberFaults(file, faults.faults());
    return faults.faults();
}

std::optional<ContentLibrary::CheckedScene> ContentLibrary::checked(const std::string& file) const {
    // Callers get a copy made under the lock, so they can read it or move from it while other
    // threads change the map. The lock is not held while a scene is built.
    const std::lock_guard lock(checkedMutex_);
    const auto found = checkedScenes_.find(file);
    if (found == checkedScenes_.end()) return std::nullopt;
    return found->second;
}

void ContentLibrary::rememberFaults(const std::string& file, std::vector<ContentFault> faults) const {
    const std::lock_guard lock(checkedMutex_);
    // try_emplace leaves an existing entry alone, so a second check of the same scene cannot
    // replace a plan already kept with the null one here.
    checkedScenes_.try_emplace(file, CheckedScene{std::move(faults), nullptr});
}

// A plan is kept only for a scene built clean, and only the first one taken down.
void ContentLibrary::rememberPlan(const std::string& file, ScenePlanRecorder& recorder) const {
    std::optional<ScenePlan> plan = recorder.take();
    if (!plan) return;
    const std::lock_guard lock(checkedMutex_);
    // The entry already exists, because both callers come here after the scene's faults were
    // remembered. Without it, operator[] would add one that has no faults.
    CheckedScene& scene = checkedScenes_[file];
    if (scene.faults.empty() && !scene.plan) scene.plan = std::make_shared<const ScenePlan>(std::move(*plan));
}

std::vector<ContentFault> ContentLibrary::validateSceneFile(const std::filesystem::path& dir,
                                                            const TypeRegistry& types,
                                                            const std::filesystem::path& file) {
    ContentLibrary library(dir, types);
    FaultList faults;
    library.read(faults, AssetCatalog::Reading::Everything);
    // Needed although checkBuilt() does the same: when the scene file is missing, checkSceneFile()
    // returns before getting that far, and the faults from reading would stay unplaced.
    library.placeFaults(faults);
    library.checkSceneFile(file, faults);
    return faults.faults();
}

std::string ContentLibrary::registerSceneFile(const std::filesystem::path& file, SceneManager& scenes) const {
    FaultList faults;
    auto document = checkSceneFile(file, faults);
    // Thrown before anything is added, so a refused file leaves the scene manager as it was.
    if (!document || !faults.empty()) throw ContentError(faults.faults());
    const std::string name = file.stem().string();
    // This document is not in scenes_, so the callback has to keep it alive; copies of the
    // callback share the one document.
    auto scene = std::make_shared<const JsonDocument>(std::move(*document));
    // The index is the number of scenes so far: after three, numbered 0 to 2, this one gets 3. The
    // scene was checked above, so faults from the later build are only logged.
    scenes.add(name, static_cast<int>(scenes.scenes().size()), [this, scene](World& world) {
        installRuntime(world);
        SceneBuilder builder(*this, world, SceneBuilder::Scope::Scene);
        builder.buildScene(*scene);
        logFaults(builder.faults(), world);
    });
    return name;
}

// Has to run before anything is built in the world; both kinds of scene callback call it first.
void ContentLibrary::installRuntime(World& world) const {
    world.setTypes(&types_);
    world.setResolverFactory([this](World& target, GameObject* origin) -> std::unique_ptr<ReferenceResolver> {
        return std::make_unique<WorldResolver>(target, origin, &assets_);
    });
    world.audio().setClipFinder([this](std::string_view name) { return assets_.sound(name); });
}

// The first load of a scene checks it while building it: the world's scene load is one construction,
// so nothing made wakes before the faults are known, and a faulty scene's objects are taken out again
// before it throws. Later loads know its faults already, and replay the first clean build's plan.
void ContentLibrary::buildScene(const std::string& file, World& world) const {
    const auto scene = scenes_.find(file);
    if (scene == scenes_.end()) {
        world.log().error("Scene file " + file + " is not in the content.");
        return;
    }
    // Three cases follow. Known faults are thrown before the world is touched; a kept plan is
    // replayed; and a scene known to be clean but without a plan, as after faultsOfScene(), is
    // built normally and recorded this time.
    if (std::optional<CheckedScene> known = checked(file)) {
        if (!known->faults.empty()) throw ContentError(std::move(known->faults));
        if (known->plan) {
            known->plan->build(world);
        } else {
            buildAndPlan(file, scene->second, world);
        }
        return;
    }
    FaultList faults;
    ScenePlanRecorder recorder;
    // An oversized scene is not built, but its fault still reaches the steps below, where it is
    // remembered and thrown.
    if (withinObjectCap(scene->second, ObjectCount(*this).ofScene(scene->second.root), faults, false)) {
        // New roots go to the end of the list, so this count marks where the scene's own begin:
        // with 2 before and 5 after, those at 2, 3 and 4 are discarded on a fault.
        const std::size_t rootsBefore = world.roots().size();
        SceneBuilder builder(*this, world, SceneBuilder::Scope::Scene);
        builder.recordInto(recorder);
        builder.buildScene(scene->second);
        faults.append(builder.faults());
        if (!builder.faults().empty()) {
            // Copied out first, so the loop does not walk world.roots() while objects are being
            // taken out of it.
            const std::vector<GameObject*> made(world.roots().begin() + static_cast<std::ptrdiff_t>(rootsBefore),
                                                world.roots().end());
            for (GameObject* root : made) world.discardUnwoken(*root);
        }
    }
    // Placed first, so that both the remembered and the thrown faults carry their positions.
    // Remembering comes before the throw so that the next load fails at once without building, and
    // the plan comes last because only a clean scene gets that far.
    placeFaults(faults);
    rememberFaults(file, faults.faults());
    if (!faults.empty()) throw ContentError(faults.faults());
    rememberPlan(file, recorder);
}

// For a scene already found clean, so faults are logged instead of thrown and the objects stay; a
// build with faults leaves no plan behind.
void ContentLibrary::buildAndPlan(const std::string& file, const JsonDocument& scene, World& world) const {
    ScenePlanRecorder recorder;
    SceneBuilder builder(*this, world, SceneBuilder::Scope::Scene);
    builder.recordInto(recorder);
    builder.buildScene(scene);
    logFaults(builder.faults(), world);
    if (builder.faults().empty()) rememberPlan(file, recorder);
}

// The caller gets an object in either case: when the prefab is unknown or its build returns null,
// an empty object with the prefab's name is made under the same parent. Faults are logged and do
// not by themselves discard what was built.
GameObject& ContentLibrary::instantiate(std::string_view name, World& world, GameObject* parent) const {
    const JsonDocument* document = prefab(name);
    GameObject* made = nullptr;
    if (!document) {
        world.log().error("No prefab \"" + std::string(name) + "\" in the content.");
    } else {
        SceneBuilder builder(*this, world, SceneBuilder::Scope::LiveWorld);
        made = builder.buildPrefab(*document, name, parent);
        logFaults(builder.faults(), world);
    }
    return made ? *made : world.createObject(std::string(name), parent);
}

const JsonDocument* ContentLibrary::prefab(std::string_view name) const {
    const auto found = prefabs_.find(name);
    return found == prefabs_.end() ? nullptr : &found->second;
}

// The views point at names this library holds, so they must not be used after it is gone. Readable
// prefabs come first, then the unreadable ones.
std::vector<std::string_view> ContentLibrary::prefabNames() const {
    std::vector<std::string_view> names;
    for (const auto& [name, prefab] : prefabs_) names.push_back(name);
    for (const std::string& name : unreadablePrefabs_) names.push_back(name);
    return names;
}

}  // namespace fw
