#pragma once
// The base of every behaviour attached to a scene object.
//
// Hooks run in this order: awake (when the object first becomes active in a scene), onEnable,
// start (before the component's first update; a component enabled later starts then), then every
// frame fixedUpdate (per physics step), update, lateUpdate; onDisable when it stops being active
// and on; onDestroy once, when it is destroyed. A failure thrown out of a hook or an operation is
// caught by the engine, logged with the component and hook, and the frame goes on.
//
// The base on/off switch is isOn()/setOn(): several game components have a field named `enabled`
// with another meaning.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class GameObject;
class Transform;
class Engine;
class Collider;       // platform/physics.h
struct Collision;     // platform/physics.h
struct TypeInfo;      // platform/reflect.h
class Routine;        // platform/routine.h
struct Arg;           // platform/reflect.h

struct PointerEvent {
    Vec2 position;      ///< screen pixels
    int pointerId = 0;  ///< 0 for the mouse / first finger
};

/// The per-frame hooks a component class overrides, found at compile time: a class that does not
/// override update() has `&T::update` of type `void (Component::*)()`.
template <class T>
constexpr uint8_t hookMaskOf();

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    /// The registered type name ("StartPointScript"), empty for unregistered types.
    std::string_view typeName() const;
    const TypeInfo* typeInfo() const { return type_; }

    bool isOn() const { return on_; }
    void setOn(bool on);
    /// On, and its object active in the hierarchy.
    bool isActiveAndOn() const;
    bool isDestroyed() const { return destroyed_; }

    // ---- hooks ----
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    /// `other` may be nullptr when the collider that left was destroyed.
    virtual void onTriggerExit(Collider* /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}

    // ---- delayed calls (game time unless `unscaled`), owned by this component ----
    void invoke(std::function<void()> fn, float delaySeconds, bool unscaled = false);
    /// Calls `fn` after `delaySeconds` and then every `repeatSeconds`.
    void invokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);
    /// By operation name through reflection ("TimeOut"), as scene data can ask for.
    void invoke(std::string_view operation, float delaySeconds);
    void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view operation);
    bool isInvoking() const;
    bool isInvoking(std::string_view operation) const;

    // ---- routines (coroutines), owned by this component; stop when its object is deactivated ----
    /// Starts `r` now: it runs until its first suspension before this call returns.
    std::shared_ptr<void> startRoutine(Routine r);
    void stopRoutine(const std::shared_ptr<void>& routine);
    void stopAllRoutines();

    // ---- lookups (see GameObject for the full set) ----
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    std::shared_ptr<Component> sharedFromThis() { return shared_from_this(); }
    std::shared_ptr<const Component> sharedFromThis() const { return shared_from_this(); }

private:
    friend class GameObject;
    friend class Engine;
    friend struct ComponentAccess;
    template <class T>
    friend const TypeInfo& registerComponent(const char* name);

    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool on_ = true;
    bool awakened_ = false;
    bool enabledState_ = false;  ///< onEnable has run without a matching onDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    /// Which per-frame hooks this class overrides (bit 0 fixedUpdate, 1 update, 2 lateUpdate):
    /// the engine lists a component only in the passes it takes part in.
    uint8_t hooks_ = 0x7;
    bool listed_ = false;
    size_t passIndex_[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1), static_cast<size_t>(-1)};
};

template <class T>
constexpr uint8_t hookMaskOf() {
    uint8_t m = 0;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= 1;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= 2;
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= 4;
    return m;
}

}  // namespace platform
