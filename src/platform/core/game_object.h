#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/object_host.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace fw {

class Component;

// A scene object: a named node in the scene tree that carries a transform and components. Objects are
// created and destroyed through their World, which owns them and hosts them.
class GameObject : public Object {
public:
    GameObject(ObjectHost& host, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{*this};

    World& world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }

    GameObject* parent() const { return parent_; }
    // Moves the object under a new parent (nullptr: to the scene root), keeping its world pose.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const;
    GameObject* findChild(std::string_view name) const;  // direct children only
    GameObject* find(std::string_view path) const;       // "a/b/c" below this object
    const std::vector<GameObject*>& children() const { return children_; }
    std::size_t siblingIndex() const;
    std::string path() const;  // "root/child/grandchild"
    // The object at "root/child/..." where root is one of the given objects (a scene's roots).
    static GameObject* findAmong(const std::vector<GameObject*>& roots, std::string_view path);
    GameObject& root();

    template <class T, class... Args>
    T& addComponent(Args&&... args);

    template <class T>
    T* getComponent() const;
    // Searches this object and then its descendants, depth first in child order. Inactive descendants
    // are skipped unless includeInactive is set.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    // Searches this object and then its ancestors, nearest first.
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentByType(std::string_view typeName) const;

private:
    friend class World;
    friend class Component;

    void attach(std::unique_ptr<Component> component);
    void refreshHierarchyActive();
    // Sets the parent link alone (the object and its transform), without touching either's child lists.
    void linkParent(GameObject* parent);
    void collectComponents(std::vector<Component*>& out, bool includeInactive) const;

    ObjectHost& host_;
    World& world_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool removed_ = false;          // destroyed; freed at the end of the frame
    bool keptAcrossLoads_ = false;  // a root that scene loads leave in place
};

}  // namespace fw

// Components are complete only after this point; their header pulls in the template bodies.
#include "platform/core/component.h"
