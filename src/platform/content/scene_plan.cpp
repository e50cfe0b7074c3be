/*
 * Makes a scene again from recorded steps instead of walking its file. The work runs in two passes
 * inside one World::construct: the steps create objects and components in their recorded order,
 * then the fills read each field's JSON value into those components. Fields wait for the second
 * pass because a reference may lead to an object or component that a later step makes. During that
 * pass Replay stands in for the usual reference lookup and hands out the recorded answers strictly
 * in turn, so both sides must agree on their number and order.
 */
#include "platform/content/scene_plan.h"

#include <stdexcept>

#include "platform/reflect/type_info.h"
#include "platform/world/world.h"

namespace fw {

// Hands each field read the lookups the first build made for it, in the order it made them.
class ScenePlan::Replay : public ReferenceResolver {
public:
    Replay(const std::vector<Found>& found, const std::vector<GameObject*>& objects)
        : found_(found), objects_(objects) {}

    GameObject* object(const nlohmann::json&) override {
        const Found& found = next(Found::Kind::Object);
        return found.kind == Found::Kind::Nothing ? nullptr : objects_[found.object];
    }
    Component* component(const nlohmann::json&, std::string_view) override {
        const Found& found = next(Found::Kind::Component);
        return found.kind == Found::Kind::Nothing ? nullptr
                                                  : objects_[found.object]->components()[found.slot].get();
    }
    const void* asset(std::string_view, const nlohmann::json&) override {
        return next(Found::Kind::Asset).asset;
    }
    bool done() const { return at_ == found_.size(); }

private:
    // A field read that asks for other lookups than the first build's is a fault of the engine.
    const Found& next(Found::Kind kind) {
        // Nothing fits every kind, because a failed object or component lookup is recorded without
        // saying what was sought.
        if (at_ == found_.size() || (found_[at_].kind != kind && found_[at_].kind != Found::Kind::Nothing))
            throw std::logic_error("a scene's build plan does not match its field reads");
        return found_[at_++];
    }

    // Both vectors are held by reference and must outlive the Replay.
    const std::vector<Found>& found_;
    const std::vector<GameObject*>& objects_;
    std::size_t at_ = 0;
};

ScenePlan::Header ScenePlan::headerOf(const GameObject& object) {
    return {object.name,
            object.tag,
            object.layer,
            object.transform.localPosition,
            object.transform.localRotation,
            object.transform.localScale};
}

void ScenePlan::apply(const Header& header, GameObject& object) {
    if (object.name != header.name) object.name = header.name;
    if (object.tag != header.tag) object.tag = header.tag;
    object.layer = header.layer;
    object.transform.localPosition = header.position;
    object.transform.localRotation = header.rotation;
    object.transform.localScale = header.scale;
}

void ScenePlan::build(World& world) const {
    world.construct([&] {
        std::vector<GameObject*> objects;
        objects.reserve(objectCount_);
        for (const Step& step : steps_) {
            if (const auto* made = std::get_if<Made>(&step)) {
                // Indices count objects in creation order, so a parent must be made before its
                // child: parent 0 is the first object pushed below.
                GameObject* parent = made->parent == kOutside ? nullptr : objects[made->parent];
                GameObject& object = world.createObject(made->header.name, parent);
                apply(made->header, object);
                objects.push_back(&object);
            } else if (const auto* posed = std::get_if<Posed>(&step)) {
                apply(posed->header, *objects[posed->object]);
            } else if (const auto* activated = std::get_if<Activated>(&step)) {
                objects[activated->object]->SetActive(activated->active);
            } else if (const auto* added = std::get_if<Added>(&step)) {
                Component& component = added->type->addTo(*objects[added->object]);
                // An empty optional leaves the component's own enabled state alone.
                if (added->enabled) component.setEnabled(*added->enabled);
            }
        }
        Replay replay(found_, objects);
        for (const Fill& fill : fills_) {
            Component& component = *objects[fill.object]->components()[fill.slot];
            fill.field->read(fill.type->self(component), *fill.value, &replay);
        }
        // next catches a read that asks for too much; answers left over here mean that some field
        // asked for too little.
        if (!replay.done()) throw std::logic_error("a scene's build plan does not match its field reads");
    });
}
}  // namespace fw
