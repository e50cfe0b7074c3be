/*
 * Turns parsed scene and prefab JSON into live objects. The first pass recurses through objects,
 * prefab instances and children, attaches components and only queues their field values in
 * pending_. The second drains that queue in order, so a reference may name an object made later
 * and an outer edit overwrites an inner one. A full scene then has its required fields, rules and
 * per-type limits checked over made_. Problems are collected in faults_, while prefabChain_, site_
 * and the resolver's origin carry the context of the place being worked on.
 */
#include "platform/content/scene_builder.h"

#include <algorithm>
#include <exception>
#include <map>

#include "platform/content/content_folder.h"
#include "platform/content/content_library.h"
#include "platform/content/reported_fault.h"
#include "platform/navigation/scene_ground.h"
#include "platform/reflect/similar_name.h"
#include "platform/reflect/type_registry.h"
#include "platform/world/world.h"

namespace fw {
namespace {

std::string quotedName(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Layers run from 0 to 31. The fault text in applyEdits spells out 31 by hand, so the two have to
// change together.
constexpr int kLayerCount = 32;

// The names of a type's fields, for a "did you mean".
std::vector<std::string_view> fieldNames(const TypeInfo& type) {
    std::vector<std::string_view> names;
    for (const FieldInfo& field : type.fields()) names.push_back(field.name);
    return names;
}

}  // namespace

// The library, the world and the library's tag list are held by reference, so they have to outlive
// the builder.
SceneBuilder::SceneBuilder(const ContentLibrary& library, World& world, Scope scope)
    : PathResolver(&library.types()),
      library_(library),
      world_(world),
      scope_(scope),
      tags_(library.tags()) {}

void SceneBuilder::buildScene(const JsonDocument& scene, GameObject* parent) {
    // Set before anything is made: makeObject compares parents with it to tell top objects from
    // nested ones for the recorder, and parentOf uses it to stop at the scene's edge.
    outside_ = parent;
    world_.construct([&] {
        // "generated" is the stamp of a tool that writes the scene (tools/levelgen.py); the game ignores it.
        const JsonObjectReader file(scene.root, scene.file, Pointer(), faults_, "a scene",
                                    {"objects", "generated"});
        const nlohmann::json* objects = file.array("objects");
        if (file.valid() && !file.has("objects"))
            file.fault("objects", "the list of the scene's objects", "nothing");
        // The index is that of the authored list, so a fault names the entry as written even when
        // earlier entries made nothing. Placeholders land in roots_ too, which lets absolute paths
        // start at them.
        for (std::size_t i = 0; objects && i < objects->size(); ++i) {
            if (GameObject* made = makeObject((*objects)[i], scene.file, file.item("objects", i), parent))
                roots_.push_back(made);
        }
        // Fields wait until roots_ is complete, since absolute paths are looked up there. The
        // required check comes after them because it reads the values the components now hold.
        fillFields();
        if (scope_ == Scope::Scene) checkRequired();
    });
}

GameObject* SceneBuilder::buildPrefab(const JsonDocument& prefab, std::string_view name, GameObject* parent) {
    GameObject* made = nullptr;
    outside_ = parent;
    world_.construct([&] {
        // The prefab's own name opens the chain. A prefab "a" that places "a" is thus caught at
        // its first nested instance, and instances inside it do not count as placed by a scene, so
        // site_ stays empty.
        prefabChain_.assign(1, std::string(name));
        made = makeObject(prefab.root, prefab.file, Pointer(), parent);
        prefabChain_.clear();
        fillFields();
        // No required check runs for a prefab built by itself, so the list that check would have
        // emptied is dropped here.
        made_.clear();
    });
    return made;
}

GameObject* SceneBuilder::object(const nlohmann::json& reference) {
    GameObject* found = PathResolver::object(reference);
    // Only lookups made while readField runs are recorded, and a lookup that found nothing is
    // recorded as null as well.
    if (recorder_ && readingField_) recorder_->foundObject(found);
    return found;
}

Component* SceneBuilder::component(const nlohmann::json& reference, std::string_view typeName) {
    Component* found = PathResolver::component(reference, typeName);
    if (recorder_ && readingField_) recorder_->foundComponent(found);
    return found;
}

const void* SceneBuilder::asset(std::string_view kind, const nlohmann::json& reference) {
    const void* found = library_.assets().resolve(kind, reference);
    if (recorder_ && readingField_) recorder_->foundAsset(found);
    return found;
}

GameObject* SceneBuilder::findAbsolute(std::string_view path) const {
    // The live world is searched as a whole, a scene only among the roots it made itself, even
    // when it is built under a parent. An unchecked prefab gets null, which checksAbsolute tells
    // apart from a path that leads nowhere.
    if (scope_ == Scope::LiveWorld) return world_.findPath(path);
    if (scope_ == Scope::Unchecked) return nullptr;
    return GameObject::findAmong(roots_, path);
}

std::vector<GameObject*> SceneBuilder::roots() const {
    if (scope_ == Scope::LiveWorld) return world_.roots();
    return roots_;
}

// A scene ends at its roots wherever it is built; a prefab made while playing sits in the live scene.
std::optional<GameObject*> SceneBuilder::parentOf(const GameObject& node) const {
    // The two empty answers differ: a null pointer says the node is at the top, an empty optional
    // says its parent cannot be known yet. A scene's root built under a holder object therefore
    // answers null and not the holder.
    if (!outside_ || node.parent() != outside_ || scope_ == Scope::LiveWorld) return node.parent();
    if (scope_ == Scope::Unchecked) return std::nullopt;
    return nullptr;
}

// ---- First pass: objects and components ----

GameObject* SceneBuilder::makeObject(const nlohmann::json& authored, const std::string& file,
                                     const Pointer& at, GameObject* parent) {
    // The "prefab" key alone decides the route. Anything that is not a JSON object falls through
    // to the reader below, which turns it down.
    if (authored.is_object() && authored.contains("prefab")) return makeInstance(authored, file, at, parent);
    const JsonObjectReader object(authored, file, at, faults_, "a scene object",
                                  {"name", "tag", "layer", "active", "transform", "components", "children"});
    if (!object.valid()) return nullptr;
    const auto name = object.require<std::string>("name", "an object name");
    // A missing name does not stop the object: it is made with an empty one, so that its
    // components and children are still built and their faults found in the same run.
    GameObject& made = world_.createObject(name.value_or(""), parent);
    // The recorder has to hear of the object before applyEdits reports its pose and components. A
    // top object is recorded without a parent, so the record does not depend on what this build
    // was placed under.
    if (recorder_) recorder_->made(made, parent == outside_ ? nullptr : parent);
    applyEdits(made, object);
    // Comes after applyEdits, so components and children are already in place when the active
    // state is set, and the recorder hears of it last for this object.
    applyActive(made, object);
    return &made;
}

GameObject* SceneBuilder::makeInstance(const nlohmann::json& authored, const std::string& file,
                                       const Pointer& at, GameObject* parent) {
    const JsonObjectReader instance(authored, file, at, faults_, "a prefab instance",
                                    {"prefab", "name", "tag", "layer", "active", "transform", "set",
                                     "components", "children", "overrides"});
    const JsonDocument* prefab = findPrefab(instance);
    // The instance's edits and overrides are not applied to a placeholder, as there is nothing
    // from the prefab for them to change.
    if (!prefab) return makePlaceholder(instance, parent);
    const bool placedByScene = prefabChain_.empty();
    // Only the outermost instance sets the site. If a scene places "beasts/shark" and that prefab
    // places another, components from both carry the scene's entry as their place for faults,
    // because a required value left open is for the scene to fill.
    if (placedByScene) site_ = MadeComponent{{}, nullptr, &file, at};
    // The name is in the chain only while its own content is made. Two instances of one prefab
    // side by side are therefore no cycle, while one inside the other is.
    prefabChain_.push_back(instance.get("prefab")->get<std::string>());
    GameObject* root = makeObject(prefab->root, prefab->file, Pointer(), parent);
    prefabChain_.pop_back();
    // Cleared before the instance's own edits, so a component the instance adds is reported at its
    // own entry.
    if (placedByScene) site_.reset();
    if (!root) return nullptr;
    // The order lets the outside win: the prefab's content is complete first, then the instance
    // changes its root, then the overrides reach below it. Children the instance adds are already
    // there for an override to find.
    applyEdits(*root, instance);
    applyOverrides(*root, instance);
    applyActive(*root, instance);
    return root;
}

// A prefab that cannot be made (it has its fault) still takes its place by name, so that references
// to it and into it add no faults of their own.
GameObject* SceneBuilder::makePlaceholder(const JsonObjectReader& instance, GameObject* parent) {
    if (!instance.valid()) return nullptr;
    std::string name = instance.read<std::string>("name").value_or("");
    if (name.empty()) {
        const auto prefab = instance.read<std::string>("prefab").value_or("");
        // Takes the last part of the prefab's path: "beasts/shark" gives "shark". Without a slash
        // rfind returns npos, and adding 1 wraps to 0, so the whole name is kept.
        name = prefab.substr(prefab.rfind('/') + 1);
    }
    GameObject& placeholder = world_.createObject(name, parent);
    // Membership in this set is how the resolver learns, through isPlaceholder, that the object
    // stands for content that could not be made.
    placeholders_.insert(&placeholder);
    return &placeholder;
}

const JsonDocument* SceneBuilder::findPrefab(const JsonObjectReader& instance) {
    const auto name = instance.read<std::string>("prefab");
    if (!name) return nullptr;
    if (auto problem = ContentFolder::writtenPathProblem(*name)) {
        instance.fault("prefab", ContentFolder::kInsideFolder, *problem);
        return nullptr;
    }
    // A prefab checked on its own may sit deep in a chain; the scene that places the chain has the fault.
    if (prefabChain_.size() >= kMaxPrefabNesting) {
        // The chain holds the prefabs already being made, so with 32 names in it the 33rd is
        // refused.
        if (scope_ != Scope::Unchecked)
            instance.fault(
                "prefab",
                "prefabs placed inside each other at most " + std::to_string(kMaxPrefabNesting) + " deep",
                "deeper nesting");
        return nullptr;
    }
    if (std::find(prefabChain_.begin(), prefabChain_.end(), *name) != prefabChain_.end()) {
        // For a chain of "a" and "b" that meets "a" again the fault shows "a -> b -> a", which
        // names each link of the loop.
        std::string chain;
        for (const std::string& link : prefabChain_) chain += link + " -> ";
        instance.fault("prefab", "a prefab that does not contain itself", quotedName(chain + *name));
        return nullptr;
    }
    // Looked up only after the path, depth and cycle checks, so a name that fails one of those
    // gets that fault and not a missing prefab as well.
    const JsonDocument* prefab = library_.prefab(*name);
    // A prefab file that could not be read has its own fault already.
    if (!prefab && !library_.unreadablePrefab(*name))
        instance.fault("prefab", "a prefab from prefabs/",
                       "no prefab " + quotedName(*name) + didYouMean(*name, library_.prefabNames()));
    return prefab;
}

// Shared by plain objects, prefab instances and overrides. Each key is optional here, and one left
// out or refused keeps what the object had.
void SceneBuilder::applyEdits(GameObject& object, const JsonObjectReader& edits) {
    applyName(object, edits);
    checkTag(object, edits);
    if (auto layer = edits.read<int>("layer")) {
        if (*layer < 0 || *layer >= kLayerCount) {
            edits.fault("layer", "a layer from 0 to 31", std::to_string(*layer));
        } else {
            object.layer = *layer;
        }
    }
    applyTransform(object, edits);
    // Reported once name, tag, layer and transform have their final values for this set of edits.
    // An instance reports again after its prefab did, with the changed values.
    if (recorder_) recorder_->posed(object);
    // Runs before addComponents, so "set" reaches components the object had before this entry and
    // not one that the same entry adds.
    setFields(object, edits);
    addComponents(object, edits);
    addChildren(object, edits);
}

// Tags are what the game's code compares objects against, so a tag no part of the game knows is a
// slip that would make an obstacle or a swimmer go unnoticed.
void SceneBuilder::checkTag(GameObject& object, const JsonObjectReader& edits) {
    const auto tag = edits.read<std::string>("tag");
    if (!tag) return;
    if (auto unknown = unknownTag(*tag)) {
        edits.fault("tag", unknown->expected(), unknown->found());
        return;
    }
    object.tag = *tag;
}

// Returns the error instead of throwing it, because checkTag adds it as a fault at the "tag" key
// while checkTagNames throws it for fill to place at the field.
std::optional<FieldError> SceneBuilder::unknownTag(const std::string& tag) const {
    if (std::find(tags_.begin(), tags_.end(), tag) != tags_.end()) return std::nullopt;
    std::string known;
    for (std::string_view name : tags_) known += (known.empty() ? "" : ", ") + std::string(name);
    return FieldError("a tag the game knows (" + known + ")", quotedName(tag) + didYouMean(tag, tags_));
}

// A field naming tags holds one or a list; what is not a string has its fault from the field's type.
void SceneBuilder::checkTagNames(const nlohmann::json& value) const {
    if (value.is_string()) {
        // The first unknown tag ends the check, so one field value gives at most one tag fault. In
        // a list the fault counts items from 0.
        if (auto unknown = unknownTag(value.get<std::string>())) throw *unknown;
        return;
    }
    for (std::size_t i = 0; value.is_array() && i < value.size(); ++i) {
        if (!value[i].is_string()) continue;
        if (auto unknown = unknownTag(value[i].get<std::string>()))
            throw FieldError("item " + std::to_string(i) + ": " + unknown->expected(), unknown->found());
    }
}

void SceneBuilder::applyName(GameObject& object, const JsonObjectReader& edits) {
    const auto name = edits.read<std::string>("name");
    if (!name) return;
    // The slash separates the steps of an object path, so a name that holds one could not be
    // reached by path. A plain object was already created under its raw name, which a refusal
    // leaves in place.
    if (name->empty() || name->find('/') != std::string::npos) {
        edits.fault("name", "an object name, not empty and without \"/\"", quotedName(*name));
        return;
    }
    object.name = *name;
}

// Keys left out keep what the object has: a prefab's own pose, or the identity.
void SceneBuilder::applyTransform(GameObject& object, const JsonObjectReader& edits) {
    const nlohmann::json* authored = edits.object("transform");
    if (!authored) return;
    // A second reader is opened on the nested object so that a fault points at the key inside
    // "transform" and not at the whole object.
    const JsonObjectReader transform(*authored, edits.file(), edits.pointer("transform"), faults_,
                                     "a transform", {"position", "rotation", "scale"});
    if (auto position = transform.read<glm::vec3>("position")) object.transform.localPosition = *position;
    // Written as Euler degrees in the file and stored as a quaternion; the codec behind read
    // converts it.
    if (auto rotation = transform.read<glm::quat>("rotation")) object.transform.localRotation = *rotation;
    if (auto scale = transform.read<glm::vec3>("scale")) object.transform.localScale = *scale;
}

void SceneBuilder::applyActive(GameObject& object, const JsonObjectReader& edits) {
    const auto active = edits.read<bool>("active");
    if (!active) return;
    // For an instance this can run twice on one object, first with the prefab's value and then
    // with the instance's, and the later one stands.
    object.SetActive(*active);
    if (recorder_) recorder_->activated(object);
}

const TypeInfo* SceneBuilder::knownComponentType(const nlohmann::json& name) const {
    if (!name.is_string()) return nullptr;
    const TypeInfo* type = library_.types().find(name.get_ref<const std::string&>());
    return type && type->isComponent() ? type : nullptr;
}

const TypeInfo* SceneBuilder::componentType(const nlohmann::json& name, const std::string& file,
                                            const Pointer& at) {
    if (const TypeInfo* type = knownComponentType(name)) return type;
    if (!name.is_string()) {
        faults_.add(file, at, "a component type name", jsonKind(name));
        return nullptr;
    }
    const std::string& typeName = name.get_ref<const std::string&>();
    // The list of names is gathered only once the lookup has failed, as it serves nothing but the
    // suggestion in the fault.
    std::vector<std::string_view> known;
    for (const auto& [candidate, info] : library_.types().all())
        if (info->isComponent()) known.push_back(candidate);
    faults_.add(file, at, "a component type known to the game", quotedName(typeName) + didYouMean(typeName, known));
    return nullptr;
}

void SceneBuilder::addComponents(GameObject& object, const JsonObjectReader& edits) {
    const nlohmann::json* list = edits.array("components");
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        const JsonObjectReader component((*list)[i], edits.file(), edits.item("components", i), faults_,
                                         "a component", {"type", "enabled", "fields"});
        if (!component.valid()) continue;
        if (!component.has("type")) {
            component.fault("type", "a component type name", "nothing");
            continue;
        }
        // The path is spelled out only for a fault.
        const nlohmann::json& typeName = *component.get("type");
        const TypeInfo* type = knownComponentType(typeName);
        if (!type) type = componentType(typeName, edits.file(), component.pointer("type"));
        // Both keys are read before the type is tested, so an entry with an unknown type still has
        // the rest of its content looked at.
        const nlohmann::json* fields = component.object("fields");
        const auto enabled = component.read<bool>("enabled");
        if (!type) continue;
        Component& added = type->addTo(object);
        if (enabled) added.setEnabled(*enabled);
        if (recorder_) recorder_->added(object, *type, enabled);
        // While a scene's prefab is being made, faults about the whole component go to the
        // instance in the scene file. Otherwise they go to the component's own entry.
        made_.push_back(site_ ? MadeComponent{&added, type, site_->file, site_->at}
                              : MadeComponent{&added, type, &edits.file(), component.at()});
        // Only pointers to the JSON and the file name are kept, so the documents must stay alive
        // and unmoved until fillFields has run.
        if (fields) pending_.push_back({&added, type, fields, &edits.file(), component.pointer("fields")});
    }
}

// "set": {"Type": {fields}} changes the first component of that type the object already has.
void SceneBuilder::setFields(GameObject& object, const JsonObjectReader& edits) {
    const nlohmann::json* sets = edits.object("set");
    if (!sets) return;
    for (const auto& [typeName, fields] : sets->items()) {
        const Pointer at = edits.pointer("set") / typeName;
        const TypeInfo* type = componentType(typeName, edits.file(), at);
        if (!type) continue;
        Component* target = componentOn(object, typeName, &library_.types());
        if (!target) {
            faults_.add(edits.file(), at, "a component the object has",
                        quotedName(typeName) + ", which " + quotedName(object.name) + " has not");
        } else if (!fields.is_object()) {
            faults_.add(edits.file(), at, "an object of fields", jsonKind(fields));
        } else {
            // Queued behind the fields the prefab gave this component, so this value is written
            // later and wins: speed 1 in the prefab and 2 here ends as 2.
            pending_.push_back({target, type, &fields, &edits.file(), at});
        }
    }
}

void SceneBuilder::addChildren(GameObject& object, const JsonObjectReader& edits) {
    const nlohmann::json* children = edits.array("children");
    // The result is not needed, since makeObject attaches the child to its parent itself. A child
    // that cannot be made does not stop its siblings.
    for (std::size_t i = 0; children && i < children->size(); ++i)
        makeObject((*children)[i], edits.file(), edits.item("children", i), &object);
}

void SceneBuilder::applyOverrides(GameObject& root, const JsonObjectReader& instance) {
    const nlohmann::json* overrides = instance.object("overrides");
    if (!overrides) return;
    for (const auto& [path, edits] : overrides->items()) {
        const Pointer at = instance.pointer("overrides") / path;
        // An empty path and one that begins with a dot, such as "../Other", are refused without a
        // search, so they get the same fault as a path that finds nothing.
        GameObject* target = path.empty() || path.starts_with('.') ? nullptr : root.find(path);
        if (!target) {
            faults_.add(instance.file(), at,
                        "an object inside the prefab, by its path from the prefab's root", quotedName(path));
            continue;
        }
        const JsonObjectReader entry(
            edits, instance.file(), at, faults_, "a prefab override",
            {"name", "tag", "layer", "active", "transform", "set", "components", "children"});
        if (!entry.valid()) continue;
        // JSON keys come in sorted order and each path is looked up after the earlier entries were
        // applied, so a rename made under "A" is already in force when "A/B" is searched for.
        applyEdits(*target, entry);
        applyActive(*target, entry);
    }
}

// ---- Second pass: authored fields ----

void SceneBuilder::fillFields() {
    for (const PendingFields& pending : pending_) fill(pending);
    pending_.clear();
}

void SceneBuilder::fill(const PendingFields& pending) {
    Component* component = pending.component.get();
    // The component may be gone by the time its fields are due, and then there is nothing left to
    // fill.
    if (!component) return;
    void* self = pending.type->self(*component);
    for (const auto& item : pending.fields->items()) {
        const std::string& key = item.key();  // named, not bound: a lambda captures it below
        const nlohmann::json& value = item.value();
        // Where the value is written, made only for a fault, a rule or the bindings inside it.
        const auto at = [&pending, &key] { return pending.at / key; };
        const FieldInfo* field = pending.type->field(key);
        if (!field) {
            faults_.add(*pending.file, at(), "a field of " + pending.type->name(),
                        quotedName(key) + didYouMean(key, fieldNames(*pending.type)));
            continue;
        }
        // Set again for each field, because checkBinding moves the origin to a binding's target
        // and leaves it there.
        setOrigin(&component->gameObject());
        try {
            // Kept only for fields with rules, and before the read. When the same field is written
            // again, by a "set" for instance, the newer place replaces the older, so a rule's
            // fault points at the value that counts.
            if (!field->rules.empty()) authored_[{component, field}] = {pending.file, at()};
            readField(*field, self, value);
            if (recorder_) recorder_->filled(*component, *pending.type, *field, value);
            // The value is read back from the component as a number, so the read has to come
            // first. The negated comparison also turns down NaN, which a plain test for 0 or less
            // would let through.
            if (field->mustBePositive && !(*field->number(self) > 0.0))
                throw FieldError("a number above 0", jsonKind(value));
            if (!field->choices.empty()) checkChoice(*field, *field->number(self), value);
            if (field->holdsTags) checkTagNames(value);
            // Faults inside bindings are mostly added directly and not thrown, so a wrong
            // operation name does not mark the whole field as unread.
            if (value.is_structured()) checkBindings(value, *pending.file, at());
        } catch (const FieldError& wrong) {
            faults_.add(*pending.file, at(), wrong.expected(), wrong.found());
            // Marks the field so that checkRequired does not report it a second time as missing or
            // as breaking a rule.
            unread_.insert({component, field});
        } catch (const ReportedFault&) {
            // The fault exists already, so only the mark is set. This handler has to stand before
            // the one for std::exception, its base class, which would add another fault.
            unread_.insert({component, field});
        } catch (const std::exception& failure) {
            faults_.add(*pending.file, at(), "a value a " + field->typeName + " field can hold",
                        failure.what());
            unread_.insert({component, field});
        }
    }
}

// The lookups a field's value makes while it is read are its own, for a recorded plan.
void SceneBuilder::readField(const FieldInfo& field, void* self, const nlohmann::json& value) {
    // The flag must come down on both ways out. fill checks bindings after this returns, and
    // lookups for their arguments would otherwise be recorded as the field's own.
    readingField_ = true;
    try {
        field.read(self, value, this);
    } catch (...) {
        readingField_ = false;
        throw;
    }
    readingField_ = false;
}

void SceneBuilder::checkChoice(const FieldInfo& field, double number, const nlohmann::json& value) {
    // The number is an index into the choices: with three of them 0 to 2 pass, while -1 and 3 do
    // not.
    if (number >= 0.0 && number < static_cast<double>(field.choices.size())) return;
    std::string names;
    // Joins with commas and a final "or": the choices Low, Mid and High give "0 (Low), 1 (Mid) or
    // 2 (High)".
    for (std::size_t i = 0; i < field.choices.size(); ++i)
        names += (i == 0 ? "" : i + 1 == field.choices.size() ? " or " : ", ") + std::to_string(i) + " (" +
                 field.choices[i] + ")";
    throw FieldError(names, jsonKind(value));
}

// References the game cannot do without and the rules that need the whole scene, checked once it is
// all in: a prefab may leave them to the scene that places it.
void SceneBuilder::checkRequired() {
    // Built once from the finished roots and shared by all the rules below.
    const SceneGround ground(roots_);
    std::map<const TypeInfo*, std::pair<std::size_t, const MadeComponent*>> perType;
    for (const MadeComponent& made : made_) {
        Component* component = made.component.get();
        if (!component) continue;
        // Counts the components of each type that still exist, disabled ones too. The pointer to
        // the first stays valid because made_ does not change until it is cleared at the end.
        auto& [count, first] = perType[made.type];
        if (++count == 1) first = &made;
        const void* self = made.type->self(*component);
        for (const FieldInfo& field : made.type->fields()) {
            // A value that could not be read has its fault already.
            if (unread_.contains({component, &field})) continue;
            // An empty requiredFor means the field may stay unset. When a required one is unset
            // its rules are skipped, so the component gets one fault for it and not several.
            if (!field.requiredFor.empty() && !field.isSet(self)) {
                faults_.add(*made.file, made.at,
                            made.type->name() + "." + field.name + " set to " + field.requiredFor, "nothing");
                continue;
            }
            checkRules(made, field, self, ground);
        }
        for (const FieldRule& rule : made.type->rules())
            if (auto found = rule.broken(self, ground)) faults_.add(*made.file, made.at, rule.expected, *found);
    }
    for (const auto& [type, counted] : perType) {
        const auto& [count, first] = counted;
        // A limit of 0 means no limit. With a limit of 1 and three components there is a single
        // fault, placed at the first one made, with "3" as what was found.
        if (type->perSceneLimit() == 0 || count <= type->perSceneLimit()) continue;
        faults_.add(*first->file, first->at,
                    "at most " + std::to_string(type->perSceneLimit()) + " " + type->name() +
                        " in one scene (" + type->perSceneLimitReason() + ")",
                    std::to_string(count));
    }
    made_.clear();
}

// A rule's fault goes where the value is written, or to the component when the value is its default.
void SceneBuilder::checkRules(const MadeComponent& made, const FieldInfo& field, const void* self,
                              const SceneQuery& scene) {
    for (const FieldRule& rule : field.rules) {
        const std::optional<std::string> found = rule.broken(self, scene);
        if (!found) continue;
        // The place recorded for a value can lie inside a prefab file, while made.file names the
        // scene that placed the prefab. A default has no written place, so the component's entry
        // is used.
        const auto written = authored_.find({made.component.get(), &field});
        if (written != authored_.end()) {
            faults_.add(*written->second.first, written->second.second, rule.expected, *found);
        } else {
            faults_.add(*made.file, made.at, made.type->name() + "." + field.name + " set to " + rule.expected,
                        *found);
        }
    }
}

// Operation bindings ({"target", "component", "operation", "arguments"}) inside any field are checked
// against their target: the component must be there, the operation must exist, the arguments must
// fit in number and resolve where they are references or assets.
void SceneBuilder::checkBindings(const nlohmann::json& value, const std::string& file, const Pointer& at) {
    if (value.is_array()) {
        // Plain values cannot hold a binding and are passed over. The path grows by an index or a
        // key at each level, so a fault names the exact binding in a nested list.
        for (std::size_t i = 0; i < value.size(); ++i)
            if (value[i].is_structured()) checkBindings(value[i], file, at / i);
    } else if (value.is_object() && value.contains("operation") && value.contains("component")) {
        // An object with both keys counts as a binding and is not searched further; its arguments
        // are checked against the operation instead.
        checkBinding(value, file, at);
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items())
            if (item.is_structured()) checkBindings(item, file, at / key);
    }
}

void SceneBuilder::checkBinding(const nlohmann::json& binding, const std::string& file, const Pointer& at) {
    const auto target = binding.find("target");
    // Without a target there is no object to check against, so the component and operation names
    // are left unchecked too.
    if (target == binding.end() || target->is_null()) return;
    // The qualified call goes past this class's override, which reports to the recorder. A null
    // result ends the check without a fault from here.
    GameObject* object = PathResolver::object(*target);
    if (!object) return;
    // Indexing a const JSON object requires the key to exist. checkBindings has made sure of
    // "component" and "operation" before coming here.
    const TypeInfo* type = componentType(binding["component"], file, at / "component");
    if (!type) return;
    const std::string& typeName = type->name();
    if (!componentOn(*object, typeName, &library_.types())) {
        faults_.add(file, at / "component", "a component on the binding's target",
                    quotedName(typeName) + ", which " + quotedName(object->name) + " has not");
        return;
    }
    const nlohmann::json& named = binding["operation"];
    if (!named.is_string()) {
        faults_.add(file, at / "operation", "an operation name", jsonKind(named));
        return;
    }
    const std::string& operationName = named.get_ref<const std::string&>();
    // Leaving "arguments" out is the same as an empty list, so an operation without parameters
    // needs no such key.
    const nlohmann::json arguments = binding.value("arguments", nlohmann::json::array());
    const OperationInfo* operation = type->operation(operationName, arguments.size());
    if (!operation) {
        std::vector<std::string_view> known;
        for (const OperationInfo& candidate : type->operations()) known.push_back(candidate.name);
        faults_.add(file, at / "operation", "an operation of " + typeName,
                    quotedName(operationName) + didYouMean(operationName, known));
        return;
    }
    // Reached when an operation was found by name but takes another number of parameters. One that
    // takes 2 and is given 1 is reported as expecting "2 argument(s)" and finding "1".
    if (arguments.size() != operation->parameterTypes.size()) {
        faults_.add(file, at / "arguments",
                    std::to_string(operation->parameterTypes.size()) + " argument(s) for " + typeName + "." +
                        operationName,
                    std::to_string(arguments.size()));
        return;
    }
    // Arguments are resolved when the call is made, from the target.
    setOrigin(object);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The try sits inside the loop so that each wrong argument gets its own fault at its own
        // index. Exceptions of other kinds pass up to fill, which treats them as a failure of the
        // whole field.
        try {
            operation->checkArgument(i, arguments[i], this);
        } catch (const FieldError& wrong) {
            faults_.add(file, at / "arguments" / i, wrong.expected(), wrong.found());
        }
    }
}

}  // namespace fw
