#pragma once
// Scene objects: name, tag, active flag, parent and ordered children, a transform, components.
// An object is active in the hierarchy only when it and all its ancestors are active.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/pool.h"
#include "platform/transform.h"

namespace platform {

class Scene;
struct Arg;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Fires onEnable / onDisable (and awake, start) on every component whose effective state changes.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    /// Moves under `parent` (nullptr: a root of its scene). Keeps the world pose when asked.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    /// The first direct child of that name (active or not); "a/b" walks down. nullptr when absent.
    GameObject* findChild(std::string_view nameOrPath) const;
    bool isChildOf(const GameObject& ancestor) const;
    /// "Root/Child/Grandchild".
    std::string path() const;
    Scene* scene() const { return scene_; }
    bool isDestroyed() const { return destroyed_; }

    // ---- components ----
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    /// By registered type name; nullptr (and a log line) for an unknown type.
    Component* addComponent(std::string_view typeName);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// Searches this object and then its descendants depth-first in child order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object and then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    Component* getComponent(std::string_view typeName) const;

    /// Calls the operation on every component of this object that declares it. Returns whether any did.
    bool sendMessage(std::string_view operation);
    bool sendMessage(std::string_view operation, const Arg& arg);

    std::shared_ptr<GameObject> sharedFromThis() { return shared_from_this(); }
    Handle<GameObject> handle() { return Handle<GameObject>(shared_from_this()); }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend struct ObjectAccess;

    Component* attach(std::shared_ptr<Component> c, const TypeInfo* type);
    void refreshActive(bool parentActive);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  ///< false until the object is placed in a live scene
    bool destroyed_ = false;
    bool live_ = false;               ///< in a scene whose lifecycle runs (not a prefab template)
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_{*this};
    uint64_t parentVersion_ = 0;      ///< bumped on reparenting (part of the transform version)
};

// ---- template implementations ----

/// `c` as a T when it is one (nullptr otherwise). A final class is known by its exact type alone,
/// far cheaper than a cast through the class hierarchy when every component of a scene is asked.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_final_v<T>) return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}

const TypeInfo* typeInfoFor(const std::type_info& type);  // reflect.cpp

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    auto c = std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
    T* raw = c.get();
    raw->hooks_ = hookMaskOf<T>();
    attach(std::move(c), typeInfoFor(typeid(T)));
    return raw;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyed()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return;
    if (!includeInactive && !live_ && !activeSelf_) return;
    for (const auto& c : components_) {
        if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyed()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& ch : children_) {
        ch->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return object_->getComponentInParent<T>();
}

}  // namespace platform
