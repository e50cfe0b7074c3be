#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/app/application.h"
#include "platform/app/log.h"
#include "platform/app/trace.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/time.h"

namespace fw {

class AudioSystem;
class Gizmos;
class MediationLayer;
class NavigationWorld;
class PhysicsWorld;
class ReferenceResolver;
class SettingsStore;
class TypeRegistry;

// One running game: its scene objects and the engine services they reach (time, input, log, settings,
// scenes, physics, audio, ads, application). Nothing is global, so tests run many worlds side by side.
//
// The frame, in its fixed order: input snapshot; fixed steps (FixedUpdate, physics, triggers and
// hits); Start for newly enabled components; Update; routines; navigation agents move; LateUpdate;
// animation pass; then the destroys and scene loads requested during the frame.
class World {
public:
    World();  // with an in-memory settings store
    explicit World(std::unique_ptr<SettingsStore> settings);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Trace& trace() { return trace_; }
    SettingsStore& settings() { return *settings_; }
    SceneManager& scenes() { return scenes_; }
    Application& application() { return application_; }
    RoutineScheduler& routines() { return routines_; }
    AudioSystem& audio() { return *audio_; }
    MediationLayer& ads() { return *ads_; }
    PhysicsWorld& physics() { return *physics_; }
    NavigationWorld& navigation() { return *navigation_; }
    Gizmos& gizmos() { return *gizmos_; }
    const TypeRegistry* types() const { return types_; }
    void setTypes(const TypeRegistry* types) { types_ = types; }

    // How references in operation arguments (button bindings, the runner's calls) are resolved while
    // the game runs; the content library installs one that knows the scene and its assets.
    using ResolverFactory = std::function<std::unique_ptr<ReferenceResolver>(World&, GameObject* origin)>;
    void setResolverFactory(ResolverFactory factory) { resolverFactory_ = std::move(factory); }
    std::unique_ptr<ReferenceResolver> resolverFor(GameObject* origin);

    // Creates an active object at the scene root (or under parent).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Destroys at the end of the frame, with all children and components.
    void destroy(GameObject& object);
    void destroy(Component& component);
    void dontDestroyOnLoad(GameObject& object);
    bool survivesLoads(const GameObject& object) const;

    const std::vector<GameObject*>& roots() const { return roots_; }
    // An active object by name, or by path "root/child" from a scene root.
    GameObject* find(std::string_view nameOrPath) const;
    // Any object by path from a scene root, active or not.
    GameObject* findPath(std::string_view path) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Objects made inside the callback get Awake and OnEnable only once all of them exist, so their
    // fields and references can be filled in first (scene files, prefabs, test scenes).
    void construct(const std::function<void()>& build);
    bool constructing() const { return constructionDepth_ > 0; }

    // Runs one frame of the given real length.
    void step(float frameSeconds);
    // Runs frames at a frame rate until the given amount of real time has passed.
    void run(float seconds, float framesPerSecond = 60.0f);
    // Enters a scene at once, outside the frame (start-up, tests).
    bool loadSceneNow(std::string_view name);

    // Engine side, used by the scene manager.
    void unloadScene();
    void buildScene(const SceneManager::Builder& build);

    // Engine side, used by scene objects and components.
    void attached(Component& component);
    void activated(Component& component);
    void deactivated(Component& component);
    void queueStart(Component& component);

    std::size_t componentCount() const { return components_.size(); }

private:
    void fixedSteps();
    void startPending();
    enum HookList { kFixedUpdateList, kUpdateList, kLateUpdateList, kAnimationPassList, kHookLists };
    template <class Hook>
    void forEachRunning(HookList list, unsigned hookBit, Hook hook);
    void finishFrame();
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    void retire(std::unique_ptr<Component> component);
    void compactComponents();
    void removeRoot(GameObject& object);

    Time time_;
    Input input_;
    Log log_;
    Trace trace_;
    Application application_{log_, trace_};
    SceneManager scenes_{log_, trace_};
    RoutineScheduler routines_{time_, log_};
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Gizmos> gizmos_;
    std::unique_ptr<MediationLayer> ads_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavigationWorld> navigation_;
    const TypeRegistry* types_ = nullptr;
    ResolverFactory resolverFactory_;

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order, for lookups
    // Per-frame hooks, each in creation order, holding only components that override the hook.
    std::array<std::vector<Component*>, kHookLists> hooks_;
    // Destroyed components and objects wait here until every list above has dropped them.
    std::vector<std::unique_ptr<Component>> retiredComponents_;
    std::vector<std::unique_ptr<GameObject>> retiredObjects_;
    std::vector<Handle> pendingStart_;
    std::vector<Handle> pendingDestroy_;
    std::vector<Handle> survivors_;  // objects kept across scene loads
    int constructionDepth_ = 0;
    std::vector<Handle> constructed_;  // components made during construct(), awaiting Awake
    bool listsDirty_ = false;

    friend class GameObject;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (Component* component : components_) {
        if (component->removed_) continue;
        if (!includeInactive && !component->gameObject().activeInHierarchy()) continue;
        if (auto* match = dynamic_cast<T*>(component)) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (Component* component : components_) {
        if (component->removed_) continue;
        if (!includeInactive && !component->gameObject().activeInHierarchy()) continue;
        if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
    }
    return found;
}

}  // namespace fw
