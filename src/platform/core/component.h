#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/world_local.h"
#include "platform/routine/routine.h"

namespace fw {

class Collider;
class TypeInfo;
class World;
struct ControllerColliderHit;

// Base of every behaviour attached to a scene object. The World calls the lifecycle hooks in its fixed
// frame order; Update and friends only reach components that are enabled on active objects.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform; }
    World& world() const { return *world_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // False from the moment a destroy is requested: a dying component hears no more callbacks.
    bool isActiveAndEnabled() const {
        return enabled_ && !pendingDestroy_ && owner_ && owner_->activeInHierarchy();
    }
    bool isBeingDestroyed() const { return pendingDestroy_; }

    // Starts a timed sequence owned by this component; it runs to its first wait at once.
    void StartCoroutine(Routine routine);

    template <class T>
    T* getComponent() const {
        return owner_->getComponent<T>();
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return owner_->getComponentInChildren<T>(includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        return owner_->getComponentInParent<T>();
    }

    // The reflection table of the concrete type, which its Behaviour base supplies; none for a plain
    // Component subclass (an abstract base, a test's helper), which content cannot name.
    const TypeInfo* typeInfo() const { return declaredType(); }
    std::string_view typeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The per-frame hooks tell the world when they are not overridden, so it stops calling them.
    virtual void Update() { hookUnused(kUpdateHook); }
    virtual void FixedUpdate() { hookUnused(kFixedUpdateHook); }
    virtual void LateUpdate() { hookUnused(kLateUpdateHook); }
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
    virtual void OnAnimatorIK(int /*layer*/) {}
    // Engine components (animators, UI tweens) advance here, after LateUpdate.
    virtual void OnAnimationPass() { hookUnused(kAnimationPassHook); }
    virtual void OnDrawGizmos() {}
    virtual void OnDrawGizmosSelected() {}

    // The per-frame hooks, one bit each, in the order the frame runs them.
    static constexpr unsigned kFixedUpdateHook = 1u << 0;
    static constexpr unsigned kUpdateHook = 1u << 1;
    static constexpr unsigned kLateUpdateHook = 1u << 2;
    static constexpr unsigned kAnimationPassHook = 1u << 3;
    static constexpr unsigned kAllHooks = (1u << 4) - 1;
    static constexpr int kHookCount = 4;

protected:
    // Overridden by Behaviour<T, "Name"> alone.
    virtual const TypeInfo* declaredType() const { return nullptr; }
    // The per-frame hooks this component's type overrides, asked once when it joins its world. Types
    // that do not say (no Behaviour base) are taken to override all four until a call shows otherwise.
    virtual unsigned overriddenHooks() const { return kAllHooks; }

private:
    // The hook (one of the bits above) is not overridden: the component leaves its list for good.
    void hookUnused(unsigned hook);

    friend class GameObject;
    friend class HookLists;
    friend class TypeIndex;
    friend class World;

    GameObject* owner_ = nullptr;
    World* world_ = nullptr;  // its object's, kept here so a hook reaches the world in one step
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool pendingDestroy_ = false;
    bool constructing_ = false;  // made inside World::construct, Awake still to come
    bool removed_ = false;       // destroyed; freed once the world's lists have let go of it

    unsigned hooks_ = 0;        // hooks whose lists this component joins while it runs
    // Its place in each hook list, -1 while it is not in it.
    std::int32_t hookSlots_[kHookCount] = {-1, -1, -1, -1};
    std::uint32_t typeBucket_ = 0;  // its concrete type's list in the world's type index
    std::uint64_t sequence_ = 0;    // when it joined its world, for lookups in creation order
};

}  // namespace fw

#include "platform/core/game_object_inl.h"
