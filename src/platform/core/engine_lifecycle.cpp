// Objects coming and going: creation, activation (awake, enable, start queued), destruction
// (deferred inside a frame), objects kept across scene changes.
#include <algorithm>
#include <functional>

#include "internal.h"
#include "platform/log.h"

namespace platform {

// Brings objects to life, switches their components on and off, and takes them down again. New
// objects are linked to a parent or the active scene first and activated after, so hooks see them
// in place. Destruction runs at once outside a frame; inside one it is queued as weak references
// until flushDestroys, so objects do not vanish under the running passes.
void Engine::notifyActivation(GameObject& o, bool nowActive) {
    // A copy, because hooks may add or remove components while this loop runs; it also keeps each
    // component alive through its own hooks.
    auto comps = o.components_;
    for (auto& cp : comps) {
        Component* c = cp.get();
        if (c->destroyed_) continue;
        if (nowActive) {
            if (!o.activeInHierarchy_) return;  // a hook deactivated it again
            if (!c->awakened_) {
                // Set before the hook, so a reactivation from inside awake cannot run it twice. A
                // component that is off is still awakened, but gets no onEnable.
                c->awakened_ = true;
                guarded(c, "awake", [c] { c->awake(); });
            }
            // Tested after awake, which may have switched the component off or deactivated the
            // object.
            if (c->on_ && !c->enabledState_ && o.activeInHierarchy_) {
                c->enabledState_ = true;
                // On a first enable this lists nothing, as the component has not started;
                // runStarts lists it after start. On a later enable it rejoins the passes here,
                // and queueStart does nothing.
                addEnabled(*c);
                guarded(c, "onEnable", [c] { c->onEnable(); });
                queueStart(*c);
            }
        } else {
            if (c->enabledState_) {
                c->enabledState_ = false;
                removeEnabled(*c);
                guarded(c, "onDisable", [c] { c->onDisable(); });
            }
            // Outside the test above, so a component that was already off is stopped too.
            scheduler_->stop(c);
        }
    }
}

void Engine::activate(GameObject& root) {
    ObjectAccess::setLive(root, root.scene_, true);
    root.refreshActive(root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    return place(std::make_shared<GameObject>(std::move(name)), parent);
}

GameObject& Engine::place(std::shared_ptr<GameObject> object, GameObject* parent) {
    GameObject& ref = *object;
    if (parent) {
        ObjectAccess::parent(ref) = parent;
        parent->children_.push_back(std::move(object));
        ObjectAccess::setScene(ref, parent->scene_);
        // Under a parent that is not live the object is only linked, and no hook runs here.
        if (parent->live_) activate(ref);
    } else {
        ObjectAccess::setScene(ref, active_.get());
        active_->roots_.push_back(std::move(object));
        activate(ref);
    }
    return ref;
}

void Engine::destroy(GameObject& object) {
    if (object.destroyed_) return;
    if (!inFrame_) {
        destroyNow(object);
        return;
    }
    destroyQueue_.push_back(object.weak_from_this());
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    if (!inFrame_) {
        // Keeps the component alive through its hooks, and is the value the erase below looks for.
        auto keep = component.shared_from_this();
        GameObject* o = component.object_;
        if (component.enabledState_) {
            component.enabledState_ = false;
            removeEnabled(component);
            guarded(&component, "onDisable", [&] { component.onDisable(); });
        }
        component.destroyed_ = true;
        scheduler_->stop(&component);
        if (component.awakened_) guarded(&component, "onDestroy", [&] { component.onDestroy(); });
        auto& v = o->components_;
        v.erase(std::remove(v.begin(), v.end(), keep), v.end());
        return;
    }
    componentDestroyQueue_.push_back(component.weak_from_this());
}

void Engine::destroyNow(GameObject& object) {
    if (object.destroyed_) return;
    // Holds the object until the end, since its parent's or scene's list gives up its reference
    // below.
    auto keep = object.shared_from_this();
    // Children first see the deactivation (onDisable), then every component is destroyed.
    if (object.activeInHierarchy_) {
        bool saved = object.activeSelf_;
        // Cleared only while the subtree is switched off, then restored, so the object's own
        // setting outlives the deactivation.
        object.activeSelf_ = false;
        object.refreshActive(false);
        object.activeSelf_ = saved;
    }
    std::vector<GameObject*> all;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        all.push_back(&o);
        for (auto& c : o.children_) collect(*c);
    };
    collect(object);
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            // Set before onDestroy, so a destroy call made from that hook returns at once.
            c->destroyed_ = true;
            if (c->enabledState_) {
                c->enabledState_ = false;
                // The pass lists hold raw pointers, so a component still enabled here must leave
                // them before it is freed.
                removeEnabled(*c);
            }
            scheduler_->stop(c.get());
            if (c->awakened_) guarded(c.get(), "onDestroy", [&] { c->onDestroy(); });
        }
    }
    ObjectAccess::markDestroyed(object);
    if (GameObject* p = object.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), keep), sib.end());
        object.parent_ = nullptr;
    } else if (object.scene_) {
        auto& roots = object.scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), keep), roots.end());
    }
    for (GameObject* o : all) {
        o->live_ = false;
        o->components_.clear();  // break reference cycles; handles now read empty
    }
    object.children_.clear();
}

void Engine::destroyScene(Scene& scene) {
    bool saved = inFrame_;
    // Lets destroy calls made by the hooks act at once instead of waiting in the queue.
    inFrame_ = false;
    auto roots = std::move(scene.roots_);
    scene.roots_.clear();
    for (auto& r : roots) {
        ObjectAccess::setScene(*r, nullptr);  // detached: destroyNow need not search the root list
        destroyNow(*r);
    }
    inFrame_ = saved;
}

void Engine::flushDestroys() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        // With the flag still set, destroy would put each component back in the queue and this
        // loop would never end. It is set again below because the frame is still running.
        inFrame_ = false;
        for (auto& w : comps)
            if (auto c = w.lock()) destroy(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& w : objs)
            if (auto o = w.lock()) destroyNow(*o);
        inFrame_ = true;
    }
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    if (object.parent_) {
        logWarning("Engine", "dontDestroyOnLoad only works on root objects: \"" + object.path() + "\"");
        return;
    }
    if (object.scene_ == persistent_.get()) return;
    auto keep = object.shared_from_this();
    if (object.scene_) {
        auto& roots = object.scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), keep), roots.end());
    }
    // Only the active scene is destroyed on a scene change, so an object in this list survives it.
    // The reference in keep carries the object from one root list to the other.
    persistent_->roots_.push_back(keep);
    ObjectAccess::setScene(object, persistent_.get());
}

}  // namespace platform
