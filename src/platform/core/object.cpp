/*
 * Runs the object tree and the switching of components on and off. A change of activity starts at
 * one object and flows down through its children, while component hooks run through
 * Engine::guarded and delayed calls and routines go to the engine's scheduler. Parents own their
 * children through shared pointers, and children point back with raw ones. Hooks and operations
 * may change the lists being walked, so loops that can reach them work on copies.
 */
#include <algorithm>
#include <cassert>

#include "platform/engine.h"
#include "platform/log.h"
#include "internal.h"

namespace platform {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A dormant object only records its own flag; no hooks run for it. For a live root, which has
    // no parent to hold it back, the parent state counts as active.
    if (!live_) return;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && live_;
    if (now != activeInHierarchy_) {
        // Stored before the notification so that hooks already see the new state. Where there is
        // no current engine, the flag changes without a notification.
        activeInHierarchy_ = now;
        if (Engine* e = Engine::currentOrNull()) e->notifyActivation(*this, now);
    }
    // The copy also keeps the children alive, and the parent test skips one that a hook moved
    // elsewhere. The object's state is read again for each child, so a change made by a hook
    // reaches those still to come.
    auto kids = children_;  // hooks may change the hierarchy
    for (auto& c : kids)
        if (c->parent_ == this) c->refreshActive(activeInHierarchy_);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would leave the walks up the parents, such as isChildOf and path, without an end.
    assert(!parent || (parent != this && !parent->isChildOf(*this)));
    // The world pose depends on the old chain of parents, so it has to be read before the object
    // is unlinked.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    const uint64_t version = transform_.version();
    // The list about to drop this object may hold its last owner, so this reference keeps it alive
    // until it is linked again.
    std::shared_ptr<GameObject> self = shared_from_this();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    } else if (scene_) {
        auto& roots = SceneAccess::roots(*scene_);
        roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(self);
        // The whole subtree moves to the new parent's scene. With a null parent the object stays
        // in its scene and becomes a root.
        if (parent->scene_ != scene_) ObjectAccess::setScene(*this, parent->scene_);
    } else if (scene_) {
        SceneAccess::roots(*scene_).push_back(self);
    }
    // The version is a sum up the chain: a new parent with a smaller sum than the old one could
    // bring it back to a value it had, and whoever kept that value would miss the move.
    const uint64_t now = transform_.version();
    // A version of 9 before and 4 after adds 6, one past the old value; 4 before and 9 after adds
    // just 1.
    parentVersion_ += (now < version ? version - now : 0) + 1;
    if (worldPositionStays) transform_.setPositionAndRotation(pos, rot);
    if (live_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// An empty path returns the object itself. At each level the first child with the name is taken
// and there is no going back, so a match under a second child of the same name is not found.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Component* GameObject::attach(std::shared_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->type_ = type;
    components_.push_back(std::move(c));
    // On an inactive or dormant object the component is only stored, and no hook runs here.
    if (live_ && activeInHierarchy_) {
        Engine& e = Engine::current();
        ComponentAccess::awakened(*raw) = true;
        Engine::guarded(raw, "awake", [raw] { raw->awake(); });
        // awake() may have switched the component off, deactivated the object or destroyed the
        // component, so everything is tested again. enabledState_ is tested because switching off
        // and on inside awake() already runs onEnable through setOn.
        if (raw->on_ && !raw->enabledState_ && activeInHierarchy_ && !raw->destroyed_) {
            // Set before the hook, so a setOn(false) inside onEnable finds the component enabled
            // and runs onDisable.
            raw->enabledState_ = true;
            e.addEnabled(*raw);
            Engine::guarded(raw, "onEnable", [raw] { raw->onEnable(); });
            e.queueStart(*raw);
        }
    }
    return raw;
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* t = findType(typeName);
    if (!t || !t->create) {
        logError("Engine", "addComponent: unknown component type \"" + std::string(typeName) + "\" on \"" + path() + "\"");
        return nullptr;
    }
    return attach(t->create(), t);
}

Component* GameObject::getComponent(std::string_view typeName) const {
    // Destroyed components can still be in the list, so they are passed over.
    for (const auto& c : components_)
        if (!c->isDestroyed() && c->typeName() == typeName) return c.get();
    return nullptr;
}

bool GameObject::sendMessage(std::string_view operation) { return sendMessage(operation, Arg{}); }

bool GameObject::sendMessage(std::string_view operation, const Arg& arg) {
    bool any = false;
    // The copy keeps the loop valid if an operation adds or removes components. One added
    // meanwhile is not called, and one destroyed meanwhile is skipped.
    auto comps = components_;
    for (auto& c : comps) {
        if (c->isDestroyed()) continue;
        if (callOperation(*c, operation, arg)) any = true;
    }
    return any;
}

// Sets the fields for the whole subtree without running hooks or recomputing activity; that takes
// a separate refreshActive.
void ObjectAccess::setLive(GameObject& o, Scene* scene, bool live) {
    o.live_ = live;
    o.scene_ = scene;
    for (auto& c : o.children_) setLive(*c, scene, live);
}

void ObjectAccess::setScene(GameObject& o, Scene* scene) {
    o.scene_ = scene;
    for (auto& c : o.children_) setScene(*c, scene);
}

void ObjectAccess::markDestroyed(GameObject& o) {
    o.destroyed_ = true;
    for (auto& c : o.children_) markDestroyed(*c);
}

// ---- Component ----

Transform& Component::transform() const { return object_->transform(); }

std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : std::string_view(); }

bool Component::isActiveAndOn() const { return on_ && object_ && object_->activeInHierarchy() && !destroyed_; }

void Component::setOn(bool on) {
    if (on_ == on) return;
    on_ = on;
    // Under an inactive object only the switch is remembered, with no hook run.
    if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
    Engine& e = Engine::current();
    // enabledState_ tells whether onEnable has run without its onDisable, which keeps the two
    // paired even when a hook calls setOn again.
    if (on && !enabledState_) {
        enabledState_ = true;
        e.addEnabled(*this);
        Engine::guarded(this, "onEnable", [this] { onEnable(); });
        e.queueStart(*this);
    } else if (!on && enabledState_) {
        enabledState_ = false;
        e.removeEnabled(*this);
        Engine::guarded(this, "onDisable", [this] { onDisable(); });
    }
}

void Component::invoke(std::function<void()> fn, float delaySeconds, bool unscaled) {
    Engine& e = Engine::current();
    Engine::Scheduler::Call c;
    // A weak reference, so a pending call does not keep its component alive.
    c.owner = weak_from_this();
    c.fn = std::move(fn);
    // The due time must come from the same clock that the unscaled flag names. A delay of 2 at
    // time 10 is due at 12, and a negative delay counts as 0.
    c.due = (unscaled ? e.clock().unscaledTime : e.clock().time) + std::max(0.f, delaySeconds);
    c.unscaled = unscaled;
    e.scheduler().addCall(std::move(c));
}

void Component::invokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
    Engine& e = Engine::current();
    Engine::Scheduler::Call c;
    c.owner = weak_from_this();
    c.fn = std::move(fn);
    c.due = e.clock().time + std::max(0.f, delaySeconds);
    // A repeat of 0 marks a call that runs once, so an interval of zero or less is replaced by the
    // fixed step to keep it repeating.
    c.repeat = repeatSeconds > 0 ? repeatSeconds : Clock::kFixedDeltaTime;
    e.scheduler().addCall(std::move(c));
}

void Component::invoke(std::string_view operation, float delaySeconds) {
    // The caller's text may be gone by the time the call is due, so the lambda holds its own copy.
    std::string op(operation);
    invoke([this, op] { callOperation(*this, op); }, delaySeconds);
    auto& calls = Engine::current().scheduler().calls;
    // The name lets the call be cancelled or queried later. This relies on addCall leaving the new
    // call last in the list.
    calls.back().name = op;
}

void Component::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    std::string op(operation);
    invokeRepeating([this, op] { callOperation(*this, op); }, delaySeconds, repeatSeconds);
    Engine::current().scheduler().calls.back().name = op;
}

void Component::cancelInvoke() { Engine::current().scheduler().cancel(this, {}, true); }
void Component::cancelInvoke(std::string_view operation) { Engine::current().scheduler().cancel(this, operation, false); }
bool Component::isInvoking() const { return Engine::current().scheduler().invoking(this, {}, true); }
bool Component::isInvoking(std::string_view operation) const {
    return Engine::current().scheduler().invoking(this, operation, false);
}

std::shared_ptr<void> Component::startRoutine(Routine r) {
    // Only the object's activity counts here: a component that is switched off can still start a
    // routine. Callers must expect a null result.
    if (!object_ || !object_->activeInHierarchy()) {
        logWarning("Engine", "startRoutine on inactive object \"" + (object_ ? object_->path() : std::string()) + "\" ignored");
        return nullptr;
    }
    return Engine::current().scheduler().start(std::move(r), *this);
}

void Component::stopRoutine(const std::shared_ptr<void>& routine) { Engine::current().scheduler().stop(routine); }
void Component::stopAllRoutines() { Engine::current().scheduler().stop(this); }

}  // namespace platform
