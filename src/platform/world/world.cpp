#include "platform/world/world.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/mediation_layer.h"
#include "platform/app/gizmos.h"
#include "platform/audio/audio_system.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/reference_resolver.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/pointer_dispatcher.h"

namespace fw {

namespace {
constexpr std::string_view kSettingsFailure = "Progress could not be saved or read: ";

// A queue taken whole for a pass gets the pass's buffer back when nothing new was queued meanwhile, so
// the frames after keep queueing without allocating.
void keepRoom(std::vector<Handle>& queue, std::vector<Handle>& done) {
    if (!queue.empty()) return;
    done.clear();
    queue.swap(done);
}
}  // namespace

template <class Call>
void World::shielded(Call&& call) {
    try {
        call();
    } catch (const SettingsError& failure) {
        reportSettingsFailure(failure);
    }
}

void World::reportSettingsFailure(const SettingsError& failure) {
    log_.error(std::string(kSettingsFailure) + failure.what());
}

World::World() : World(SettingsStore::inMemory()) {}

World::World(std::unique_ptr<SettingsStore> settings)
    : settings_(std::move(settings)),
      audio_(std::make_unique<AudioSystem>(time_, trace_)),
      gizmos_(std::make_unique<Gizmos>()),
      ads_(std::make_unique<MediationLayer>(*settings_, log_, trace_, time_)),
      physics_(std::make_unique<PhysicsWorld>()),
      pointers_(std::make_unique<PointerDispatcher>(*this)),
      navigation_(std::make_unique<NavigationWorld>(log_)) {
    log_.setClock([this] { return std::pair{time_.time(), time_.frameCount()}; });
    settings_->setFailureObserver([this](std::string_view failure) {
        notices_.post(std::string(kSettingsFailure) + std::string(failure));
    });
    time_.setScaleObserver([this](float scale) { trace_.emit("time_scale", {{"scale", scale}}); });
}

World::~World() {
    const WorldLocals::Scope current(locals_);
    // Components may reach services while they go, so the scene is torn down before the services.
    destroyRoots([](const GameObject&) { return true; });
    compactComponents();
    objects_.clear();
}

std::unique_ptr<ReferenceResolver> World::resolverFor(GameObject* origin) {
    return resolverFactory_ ? resolverFactory_(*this, origin) : nullptr;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(static_cast<ObjectHost&>(*this), std::move(name));
    GameObject& created = *object;
    objects_.emplace(&created, std::move(object));
    becameRoot(created);
    if (parent) created.setParent(parent, false);
    return created;
}

// A dying component hears no more callbacks, so it leaves the hook lists at once.
void World::destroy(GameObject& object) {
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    for (auto& component : object.components_) {
        component->pendingDestroy_ = true;
        hooks_.unlink(*component);
    }
    pendingDestroy_.push_back(object.handle());
}

void World::destroy(Component& component) {
    if (component.pendingDestroy_) return;
    component.pendingDestroy_ = true;
    hooks_.unlink(component);
    pendingDestroy_.push_back(component.handle());
}

void World::discardUnwoken(GameObject& object) {
    destroyTree(object, true);
}

void World::dontDestroyOnLoad(GameObject& object) {
    object.root().keptAcrossLoads_ = true;
}

bool World::survivesLoads(const GameObject& object) const {
    return object.keptAcrossLoads_;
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
        if (node->removed_ || !node->activeInHierarchy()) continue;
        if (node->name == nameOrPath) return node;
        stack.insert(stack.end(), node->children_.rbegin(), node->children_.rend());
    }
    return nullptr;
}

GameObject* World::findPath(std::string_view path) const {
    return GameObject::findAmong(roots_, path);
}

void World::construct(const std::function<void()>& build) {
    const WorldLocals::Scope current(locals_);
    ++constructionDepth_;
    try {
        build();
    } catch (...) {
        // A build that throws (a scene found faulty) leaves the world able to build and wake again.
        --constructionDepth_;
        throw;
    }
    if (--constructionDepth_ > 0) return;
    std::vector<Handle> made = std::move(constructed_);
    constructed_.clear();
    for (Handle handle : made) {
        if (auto* component = static_cast<Component*>(Object::resolve(handle)))
            component->constructing_ = false;
    }
    for (Handle handle : made) {
        auto* component = static_cast<Component*>(Object::resolve(handle));
        if (!component) continue;
        if (component->gameObject().activeInHierarchy()) activated(*component);
    }
}

void World::attached(Component& component) {
    component.enterTable(handles_);
    component.hooks_ = component.overriddenHooks();
    typeIndex_.add(component);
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
        shielded([&] { component.Awake(); });
    }
    if (component.enabled_ && !component.enabledCalled_ && component.gameObject().activeInHierarchy() &&
        !component.pendingDestroy_) {
        component.enabledCalled_ = true;
        shielded([&] { component.OnEnable(); });
        queueStart(component);
        if (component.started_ && component.isActiveAndEnabled()) hooks_.link(component);
    }
}

// Switching a canvas, button or behaviour on or off is news once the scene is built.
void World::enabledChanged(Component& component, bool enabled) {
    if (!trace_.enabled() || constructing()) return;
    trace_.emit(enabled ? "enabled" : "disabled",
                {{"object", component.gameObject().path()}, {"component", component.typeName()}});
}

void World::deactivated(Component& component) {
    hooks_.unlink(component);
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    component.OnDisable();
}

void World::queueStart(Component& component) {
    if (!component.started_) pendingStart_.push_back(component.handle());
}

void World::step(float frameSeconds) {
    const WorldLocals::Scope current(locals_);
    input_.beginFrame();
    if (ads_->shownAd()) {
        standStillUnderAd(frameSeconds);
        return;
    }
    audio_->setPaused(false);
    time_.beginFrame(frameSeconds);
    fixedSteps();
    startPending();
    pointers_->dispatch();
    callHook<HookLists::kUpdate, &Component::Update>();
    routines_.resumeDue();
    navigation_->step(time_.deltaTime());
    callHook<HookLists::kLateUpdate, &Component::LateUpdate>();
    callHook<HookLists::kAnimationPass, &Component::OnAnimationPass>();
    ads_->update(time_.unscaledDeltaTime());
    finishFrame();
    audio_->update();  // after this frame's destroys and scene loads
}

// A full-screen ad takes the screen as it does on a phone: no game time passes and no game code runs,
// so routines, physics and animation hold where they are and sound is held with them. Only the ad
// runs, on real time, and takes the pointers; what its closing asks for (a scene load) happens at once.
void World::standStillUnderAd(float frameSeconds) {
    time_.beginHeldFrame(frameSeconds);
    audio_->setPaused(true);
    pointers_->dispatch();
    ads_->update(time_.unscaledDeltaTime());
    finishFrame();
}

template <HookLists::Hook hook, void (Component::*call)()>
void World::callHook() {
    hooks_.dispatch<SettingsError>(
        hook, [](Component& component) { (component.*call)(); },
        [this](const SettingsError& failure) { reportSettingsFailure(failure); });
}

void World::hookUnused(Component& component, unsigned hook) {
    for (int list = 0; list < Component::kHookCount; ++list) {
        if (hook == 1u << list) hooks_.unlink(component, static_cast<HookLists::Hook>(list));
    }
}

void World::run(float seconds, float framesPerSecond) {
    const float frame = 1.0f / framesPerSecond;
    const int frames = static_cast<int>(std::lround(seconds * framesPerSecond));
    for (int i = 0; i < frames; ++i) step(frame);
}

void World::fixedSteps() {
    while (time_.fixedStepDue()) {
        time_.beginFixedStep();
        callHook<HookLists::kFixedUpdate, &Component::FixedUpdate>();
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
            shielded([&] { component->Start(); });
            if (component->isActiveAndEnabled()) hooks_.link(*component);
        }
        keepRoom(pendingStart_, due);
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
        keepRoom(pendingDestroy_, due);
    }
    scenes_.endOfFrame(*this);
    compactComponents();
    routines_.dropOrphans();
}

void World::destroyNow(Component& component) {
    endComponent(component);
    auto& owned = component.gameObject().components_;
    auto slot =
        std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
    if (slot == owned.end()) return;
    std::unique_ptr<Component> released = std::move(*slot);
    owned.erase(slot);
    retire(std::move(released));
}

void World::destroyNow(GameObject& object) {
    destroyTree(object, true);
}

void World::destroyTree(GameObject& object, bool detach) {
    object.pendingDestroy_ = true;
    // Children go first, each with its own children; the list itself is dropped once, not entry by entry.
    for (std::size_t i = 0; i < object.children_.size(); ++i) destroyTree(*object.children_[i], false);
    object.children_.clear();
    for (auto& component : object.components_) endComponent(*component);
    for (auto& component : object.components_) retire(std::move(component));
    object.components_.clear();
    if (detach && object.parent_) {
        std::erase(object.parent_->children_, &object);
    } else if (detach) {
        leftRoot(object);
    }
    object.linkParent(nullptr);
    object.removed_ = true;
    auto owned = objects_.find(&object);
    if (owned == objects_.end()) return;
    retiredObjects_.push_back(std::move(owned->second));
    objects_.erase(owned);
}

void World::endComponent(Component& component) {
    component.pendingDestroy_ = true;
    deactivated(component);
    if (component.awoken_) component.OnDestroy();
}

void World::retire(std::unique_ptr<Component> component) {
    component->removed_ = true;
    hooks_.unlink(*component);
    typeIndex_.remove(*component);
    retiredComponents_.push_back(std::move(component));
}

template <class Pick>
void World::destroyRoots(Pick ends) {
    // The roots as they stand: roots made while these go (by OnDestroy) stay, and one moved under
    // another object meanwhile goes (or stays) with that object.
    const std::vector<GameObject*> ending = roots_;
    for (GameObject* root : ending) {
        if (!root->removed_ && !root->parent_ && ends(*root)) destroyTree(*root, false);
    }
    std::erase_if(roots_, [](const GameObject* root) { return root->removed_; });
}

void World::becameRoot(GameObject& object) {
    roots_.push_back(&object);
}

void World::leftRoot(GameObject& object) {
    std::erase(roots_, &object);
}

void World::activeSelfChanged(GameObject& object) {
    if (constructing()) return;
    // Objects authored inactive are not news while their scene is being built; with no one listening
    // the path is not even spelled out.
    if (trace_.enabled()) trace_.emit(object.activeSelf() ? "shown" : "hidden", {{"object", object.path()}});
    if (object.activeSelf() && (!object.parent() || object.parent()->activeInHierarchy()))
        standByCollidersBelow(object, false);
}

// An object coming on (a level at its start) brings the colliders of its parts that stay switched off
// (its later stages) into physics ahead of them, so that a stage coming on mid-race allocates nothing.
// The levels that never come on cost nothing.
void World::standByCollidersBelow(const GameObject& object, bool switchedOff) {
    for (GameObject* child : object.children()) {
        const bool off = switchedOff || !child->activeSelf();
        for (std::size_t i = 0; off && i < child->components().size(); ++i) {
            Component& component = *child->components()[i];
            if (auto* collider = dynamic_cast<Collider*>(&component); collider && !component.pendingDestroy_)
                physics_->standBy(*collider);
        }
        standByCollidersBelow(*child, off);
    }
}

void World::startRoutine(Component& owner, Routine routine) {
    routines_.start(owner.handle(), std::move(routine));
}

void World::compactComponents() {
    typeIndex_.compact();
    retiredComponents_.clear();
    retiredObjects_.clear();
}

void World::unloadScene() {
    destroyRoots([this](const GameObject& root) { return !survivesLoads(root); });
    compactComponents();
    routines_.dropOrphans();
}

void World::buildScene(const SceneManager::Builder& build) {
    if (build) construct([&] { build(*this); });
}

bool World::loadSceneNow(std::string_view name) {
    const WorldLocals::Scope current(locals_);
    const SceneManager::SceneEntry* entry = scenes_.find(name);
    if (!entry) {
        log_.error(SceneManager::notInBuild(name));
        return false;
    }
    return scenes_.loadNow(*this, *entry);
}

}  // namespace fw
