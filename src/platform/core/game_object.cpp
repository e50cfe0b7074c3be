/*
 * Keeps the object tree, its active state and its components, and tells the host about changes to
 * activity, roots and components. activeInHierarchy_ is a stored result, the object's own flag
 * combined with its parent's, so SetActive and setParent both end in refreshHierarchyActive, which
 * carries a change down the subtree. Paths are names joined by slashes and are resolved one level
 * at a time; where siblings share a name, findChild takes the first.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/reflect/type_info.h"

namespace fw {

GameObject::GameObject(ObjectHost& host, std::string objectName)
    : name(std::move(objectName)), host_(host), world_(host.world()) {
    enterTable(host.handles());
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    host_.activeSelfChanged(*this);
    refreshHierarchyActive();
}

void GameObject::refreshHierarchyActive() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Children depend on this object only through this flag, so while it stays the same the
    // subtree needs no visit.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components added while this runs (by OnEnable) are handled by attach itself.
    const std::size_t count = components_.size();
    // The second bound matters when a callback shortens the list during the loop.
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (now) {
            host_.activated(component);
        } else {
            host_.deactivated(component);
        }
    }
    // By index: an OnEnable or OnDisable may add children, which are then handled as well.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshHierarchyActive();
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_ || newParent == this) return;
    // Taken before the link changes, since afterwards the same local pose can give a different
    // world pose. World scale is not carried over.
    const glm::vec3 worldPosition = transform.position();
    const glm::quat worldRotation = transform.rotation();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        host_.leftRoot(*this);
    }
    linkParent(newParent);
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        host_.becameRoot(*this);
    }
    if (keepWorldPose) {
        transform.setPosition(worldPosition);
        transform.setRotation(worldRotation);
    }
    // Comes after the pose is restored, so components activated here see the object in its final
    // place.
    refreshHierarchyActive();
}

void GameObject::linkParent(GameObject* newParent) {
    parent_ = newParent;
    transform.parentChanged(parent_ ? &parent_->transform : nullptr);
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

GameObject* GameObject::findChild(std::string_view childName) const {
    for (GameObject* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

GameObject* GameObject::find(std::string_view childPath) const {
    const GameObject* node = this;
    while (node && !childPath.empty()) {
        const auto slash = childPath.find('/');
        // "Arm/Hand" looks for "Arm", then for "Hand" below it; without a slash the whole rest is
        // the name. An empty path gives this object itself.
        node = node->findChild(childPath.substr(0, slash));
        childPath = slash == std::string_view::npos ? std::string_view{} : childPath.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

GameObject* GameObject::findAmong(const std::vector<GameObject*>& roots, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->removed_ || root->name != rootName) continue;
        if (slash == std::string_view::npos) return root;
        // Roots may share a name, so a failed search below one goes on to the next.
        if (GameObject* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::size_t GameObject::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : host_.roots();
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

GameObject& GameObject::root() {
    GameObject* node = this;
    while (node->parent_) node = node->parent_;
    return *node;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    component->world_ = &world_;
    // Taken before the move below empties the pointer.
    Component& added = *component;
    components_.push_back(std::move(component));
    host_.attached(added);
}

Component* GameObject::componentByType(std::string_view typeName) const {
    for (const auto& component : components_) {
        if (component->typeName() == typeName) return component.get();
    }
    return nullptr;
}

void GameObject::collectComponents(std::vector<Component*>& out, bool includeInactive) const {
    // An inactive object has no active descendants, so the whole branch can be left out. The
    // components' own enabled flags are not looked at.
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_) out.push_back(component.get());
    for (const GameObject* c : children_) c->collectComponents(out, includeInactive);
}

}  // namespace fw
