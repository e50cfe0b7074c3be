#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/app/application.h"
#include "platform/app/log.h"
#include "platform/app/notices.h"
#include "platform/app/trace.h"
#include "platform/core/game_object.h"
#include "platform/core/handle_table.h"
#include "platform/core/object_host.h"
#include "platform/core/world_locals.h"
#include "platform/input/input.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/time.h"
#include "platform/world/hook_lists.h"
#include "platform/world/type_index.h"

namespace fw {

class AudioSystem;
class Gizmos;
class MediationLayer;
class NavigationWorld;
class PhysicsWorld;
class PointerDispatcher;
class ReferenceResolver;
class SettingsError;
class SettingsStore;
class TypeRegistry;

// One running game: its scene objects and the engine services they reach (time, input, log, settings,
// scenes, physics, audio, ads, application). Nothing is global, so tests run many worlds side by side.
//
// The frame, in its fixed order: input snapshot; fixed steps (FixedUpdate, physics, triggers and
// hits); Start for newly enabled components; pointers to buttons and ad overlays; Update; routines;
// navigation agents move; LateUpdate; animation pass with its IK callbacks; ad mediation; the destroys
// and scene loads requested during the frame; audio. A window draws the world after the step. While a
// full-screen ad is up a frame runs only the ad, its pointers and what its closing asks for.
class World final : private ObjectHost, private SceneManager::Host {
public:
    World();  // with an in-memory settings store
    explicit World(std::unique_ptr<SettingsStore> settings);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    // Messages on screen for the player; a read or save of the settings that fails posts one.
    Notices& notices() { return notices_; }
    const Notices& notices() const { return notices_; }
    Trace& trace() { return trace_; }
    SettingsStore& settings() { return *settings_; }
    SceneManager& scenes() { return scenes_; }
    Application& application() { return application_; }
    RoutineScheduler& routines() { return routines_; }
    AudioSystem& audio() { return *audio_; }
    MediationLayer& ads() { return *ads_; }
    const MediationLayer& ads() const { return *ads_; }
    PhysicsWorld& physics() { return *physics_; }
    NavigationWorld& navigation() { return *navigation_; }
    Gizmos& gizmos() { return *gizmos_; }
    // Makes this world the one the game's class-wide names (`instance` fields, the beast choice) read on
    // this thread until the returned scope ends; stepping, building and loading do it themselves.
    [[nodiscard]] WorldLocals::Scope makeCurrent() { return WorldLocals::Scope(locals_); }
    PointerDispatcher& pointers() { return *pointers_; }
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
    // Removes at once a tree made inside construct() that has not woken (a scene whose build found
    // faults): no game code has seen it, so nothing waits for the end of the frame.
    void discardUnwoken(GameObject& object);
    void dontDestroyOnLoad(GameObject& object);
    bool survivesLoads(const GameObject& object) const;

    const std::vector<GameObject*>& roots() const override { return roots_; }
    // An active object by name, or by path "root/child" from a scene root.
    GameObject* find(std::string_view nameOrPath) const;
    // Any object by path from a scene root, active or not.
    GameObject* findPath(std::string_view path) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // visit(T&) for each, in no set order, without making a list.
    template <class T, class Visit>
    void forEachObjectOfType(Visit&& visit, bool includeInactive = false) const {
        typeIndex_.forEach<T>(includeInactive, std::forward<Visit>(visit));
    }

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

    std::size_t componentCount() const { return typeIndex_.size(); }

private:
    // For the scene objects and components (ObjectHost).
    World& world() override { return *this; }
    HandleTable& handles() override { return handles_; }
    void becameRoot(GameObject& object) override;
    void leftRoot(GameObject& object) override;
    void activeSelfChanged(GameObject& object) override;
    void attached(Component& component) override;
    void activated(Component& component) override;
    void deactivated(Component& component) override;
    void enabledChanged(Component& component, bool enabled) override;
    void hookUnused(Component& component, unsigned hook) override;
    void startRoutine(Component& owner, Routine routine) override;
    // For the scene manager (SceneManager::Host).
    void unloadScene() override;
    void buildScene(const SceneManager::Builder& build) override;

    void queueStart(Component& component);
    void fixedSteps();
    void standStillUnderAd(float frameSeconds);
    void startPending();
    // Runs one call into game code. A settings store that cannot be read or written (locked by
    // another program, a full disk) is reported in the log, and play goes on.
    template <class Call>
    void shielded(Call&& call);
    void reportSettingsFailure(const SettingsError& failure);
    void standByCollidersBelow(const GameObject& object, bool switchedOff);
    // Calls one hook on every component of its list, each call shielded. The hook is a template
    // argument so that each list's loop makes a plain virtual call.
    template <HookLists::Hook hook, void (Component::*call)()>
    void callHook();
    void finishFrame();
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    // Ends an object, its children and its components; `detach` takes it out of its parent's children
    // (or the roots), which a whole tree or scene going at once does in one sweep instead.
    void destroyTree(GameObject& object, bool detach);
    void endComponent(Component& component);
    void retire(std::unique_ptr<Component> component);
    // Ends every root that `ends` picks, then drops them from the roots in one pass.
    template <class Pick>
    void destroyRoots(Pick ends);
    void compactComponents();

    // First, so that it outlives every object and value of the world.
    HandleTable handles_;
    WorldLocals locals_;
    Time time_;
    Input input_;
    Log log_;
    Notices notices_{time_};
    Trace trace_;
    Application application_{log_, trace_};
    SceneManager scenes_{log_, trace_};
    RoutineScheduler routines_{time_, log_};
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Gizmos> gizmos_;
    std::unique_ptr<MediationLayer> ads_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<PointerDispatcher> pointers_;
    std::unique_ptr<NavigationWorld> navigation_;
    const TypeRegistry* types_ = nullptr;
    ResolverFactory resolverFactory_;

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    TypeIndex typeIndex_;
    HookLists hooks_;
    // Destroyed components and objects wait here until the type index has dropped them.
    std::vector<std::unique_ptr<Component>> retiredComponents_;
    std::vector<std::unique_ptr<GameObject>> retiredObjects_;
    std::vector<Handle> pendingStart_;
    std::vector<Handle> pendingDestroy_;
    int constructionDepth_ = 0;
    std::vector<Handle> constructed_;  // components made during construct(), awaiting Awake
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    return typeIndex_.first<T>(includeInactive);
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    return typeIndex_.all<T>(includeInactive);
}

}  // namespace fw
