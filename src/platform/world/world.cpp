#include "platform/world/world.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/mediation_layer.h"
#include "platform/app/gizmos.h"
#include "platform/audio/audio_system.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/reference_resolver.h"
#include "platform/settings/settings_store.h"

namespace fw {

World::World() : World(SettingsStore::inMemory()) {}

World::World(std::unique_ptr<SettingsStore> settings)
    : settings_(std::move(settings)),
      audio_(std::make_unique<AudioSystem>(time_, trace_)),
      gizmos_(std::make_unique<Gizmos>()),
      ads_(std::make_unique<MediationLayer>(*settings_, log_, trace_, time_)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      navigation_(std::make_unique<NavigationWorld>(log_)) {
    log_.setClock([this] { return std::pair{time_.time(), time_.frameCount()}; });
    time_.setScaleObserver([this](float scale) { trace_.emit("time_scale", {{"scale", scale}}); });
}

World::~World() {
    // Components may reach services while they go, so the scene is torn down before the services.
    for (GameObject* root : std::vector<GameObject*>(roots_)) destroyNow(*root);
    compactComponents();
    objects_.clear();
}

std::unique_ptr<ReferenceResolver> World::resolverFor(GameObject* origin) {
    return resolverFactory_ ? resolverFactory_(*this, origin) : nullptr;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& created = *object;
    objects_.emplace(&created, std::move(object));
    roots_.push_back(&created);
    if (parent) created.setParent(parent, false);
    return created;
}

void World::destroy(GameObject& object) {
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    for (auto& component : object.components_) component->pendingDestroy_ = true;
    pendingDestroy_.push_back(object.handle());
}

void World::destroy(Component& component) {
    if (component.pendingDestroy_) return;
    component.pendingDestroy_ = true;
    pendingDestroy_.push_back(component.handle());
}

void World::dontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.root();
    if (!survivesLoads(root)) survivors_.push_back(root.handle());
}

bool World::survivesLoads(const GameObject& object) const {
    return std::any_of(survivors_.begin(), survivors_.end(), [&](Handle h) { return h == object.handle(); });
}

GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* found = findPath(nameOrPath);
        return found && found->activeInHierarchy() ? found : nullptr;
    }
    // Depth first over the scene roots in order, active objects only.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        if (!node->activeInHierarchy()) continue;
        if (node->name == nameOrPath) return node;
        stack.insert(stack.end(), node->children_.rbegin(), node->children_.rend());
    }
    return nullptr;
}

GameObject* World::findPath(std::string_view path) const {
    return GameObject::findAmong(roots_, path);
}

void World::construct(const std::function<void()>& build) {
    ++constructionDepth_;
    build();
    if (--constructionDepth_ > 0) return;
    std::vector<Handle> made = std::move(constructed_);
    constructed_.clear();
    for (Handle handle : made) {
        if (auto* component = static_cast<Component*>(Object::resolve(handle)))
            component->constructing_ = false;
    }
    for (Handle handle : made) {
        if (auto* component = static_cast<Component*>(Object::resolve(handle))) {
            if (component->gameObject().activeInHierarchy()) activated(*component);
        }
    }
}

void World::attached(Component& component) {
    components_.push_back(&component);
    for (auto& list : hooks_) list.push_back(&component);
    if (constructionDepth_ > 0) {
        component.constructing_ = true;
        constructed_.push_back(component.handle());
    } else if (component.gameObject().activeInHierarchy()) {
        activated(component);
    }
}

// The object became active in the hierarchy (or the component was added to an active object).
void World::activated(Component& component) {
    if (component.constructing_ || component.pendingDestroy_) return;
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
    }
    if (component.enabled_ && !component.enabledCalled_ && component.gameObject().activeInHierarchy() &&
        !component.pendingDestroy_) {
        component.enabledCalled_ = true;
        component.OnEnable();
        queueStart(component);
    }
}

void World::deactivated(Component& component) {
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    component.OnDisable();
}

void World::queueStart(Component& component) {
    if (!component.started_) pendingStart_.push_back(component.handle());
}

void World::step(float frameSeconds) {
    input_.beginFrame();
    time_.beginFrame(frameSeconds);
    fixedSteps();
    startPending();
    forEachRunning(kUpdateList, Component::kUpdateHook, [](Component& c) { c.Update(); });
    routines_.resumeDue();
    navigation_->step(time_.deltaTime());
    forEachRunning(kLateUpdateList, Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
    forEachRunning(kAnimationPassList, Component::kAnimationPassHook,
                   [](Component& c) { c.OnAnimationPass(); });
    ads_->update(time_.unscaledDeltaTime());
    finishFrame();
}

void World::run(float seconds, float framesPerSecond) {
    const float frame = 1.0f / framesPerSecond;
    const int frames = static_cast<int>(std::lround(seconds * framesPerSecond));
    for (int i = 0; i < frames; ++i) step(frame);
}

void World::fixedSteps() {
    while (time_.fixedStepDue()) {
        time_.beginFixedStep();
        forEachRunning(kFixedUpdateList, Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
        physics_->step(Time::fixedDeltaTime);
        time_.endFixedStep();
    }
}

void World::startPending() {
    while (!pendingStart_.empty()) {
        std::vector<Handle> due = std::move(pendingStart_);
        pendingStart_.clear();
        for (Handle handle : due) {
            auto* component = static_cast<Component*>(Object::resolve(handle));
            if (!component || component->started_ || component->pendingDestroy_ ||
                !component->isActiveAndEnabled())
                continue;
            component->started_ = true;
            component->Start();
        }
    }
}

template <class Hook>
void World::forEachRunning(HookList list, unsigned hookBit, Hook hook) {
    // Indexing (not iterators): components added during the pass land at the end and wait for Start.
    std::vector<Component*>& running = hooks_[list];
    for (std::size_t i = 0; i < running.size(); ++i) {
        Component* component = running[i];
        if (!component || !component->started_ || component->pendingDestroy_ ||
            !component->isActiveAndEnabled())
            continue;
        hook(*component);
        if (component->unusedHooks_ & hookBit) {
            running[i] = nullptr;
            listsDirty_ = true;
        }
    }
}

void World::finishFrame() {
    while (!pendingDestroy_.empty()) {
        std::vector<Handle> due = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (Handle handle : due) {
            Object* target = Object::resolve(handle);
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                destroyNow(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                destroyNow(*component);
            }
        }
    }
    scenes_.endOfFrame(*this);
    compactComponents();
    routines_.dropOrphans();
}

void World::destroyNow(Component& component) {
    component.pendingDestroy_ = true;
    deactivated(component);
    if (component.awoken_) component.OnDestroy();
    auto& owned = component.gameObject().components_;
    auto slot =
        std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
    if (slot == owned.end()) return;
    std::unique_ptr<Component> released = std::move(*slot);
    owned.erase(slot);
    retire(std::move(released));
}

void World::destroyNow(GameObject& object) {
    object.pendingDestroy_ = true;
    for (GameObject* child : std::vector<GameObject*>(object.children_)) destroyNow(*child);
    for (auto& component : object.components_) {
        component->pendingDestroy_ = true;
        deactivated(*component);
        if (component->awoken_) component->OnDestroy();
    }
    for (auto& component : object.components_) retire(std::move(component));
    object.components_.clear();
    if (GameObject* parent = object.parent_) {
        std::erase(parent->children_, &object);
        object.parent_ = nullptr;
    } else {
        removeRoot(object);
    }
    std::erase_if(survivors_, [&](Handle h) { return h == object.handle(); });
    auto owned = objects_.find(&object);
    if (owned == objects_.end()) return;
    retiredObjects_.push_back(std::move(owned->second));
    objects_.erase(owned);
}

void World::retire(std::unique_ptr<Component> component) {
    component->removed_ = true;
    retiredComponents_.push_back(std::move(component));
    listsDirty_ = true;
}

void World::removeRoot(GameObject& object) {
    std::erase(roots_, &object);
}

void World::compactComponents() {
    if (!listsDirty_) return;
    const auto gone = [](const Component* c) { return c == nullptr || c->removed_; };
    std::erase_if(components_, gone);
    for (auto& list : hooks_) std::erase_if(list, gone);
    retiredComponents_.clear();
    retiredObjects_.clear();
    listsDirty_ = false;
}

void World::unloadScene() {
    for (GameObject* root : std::vector<GameObject*>(roots_)) {
        if (!survivesLoads(*root)) destroyNow(*root);
    }
    compactComponents();
    routines_.dropOrphans();
}

void World::buildScene(const SceneManager::Builder& build) {
    if (build) construct([&] { build(*this); });
}

bool World::loadSceneNow(std::string_view name) {
    const SceneManager::SceneEntry* entry = scenes_.find(name);
    if (!entry) {
        log_.error(SceneManager::notInBuild(name));
        return false;
    }
    return scenes_.loadNow(*this, *entry);
}

}  // namespace fw
