/*
 * Adds components to an object and finds them by type on the object itself, down its subtree or up
 * its ancestors. Matching uses dynamic_cast, so asking for a base class also finds components
 * derived from it. Returned pointers do not own anything; components_ does.
 */
#pragma once

// Template members of GameObject; included at the end of component.h, once both classes are complete.

namespace fw {

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move empties the unique_ptr; the component itself stays at the same
    // address.
    T& added = *component;
    attach(std::move(component));
    return added;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    // Applies to the starting object too, so an inactive one yields nullptr even if it carries a
    // T.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (GameObject* child : children_) {
        if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectComponents(all, includeInactive);
    std::vector<T*> found;
    for (Component* component : all) {
        if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
    }
    return found;
}

template <class T>
T* GameObject::getComponentInParent() const {
    // Inactive ancestors are searched as well.
    for (const GameObject* node = this; node; node = node->parent_) {
        if (T* found = node->getComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace fw
