// Finding objects and components in the open scenes.
#include <functional>

#include "internal.h"

namespace platform {

// Looks objects up by name, by slash path or by component type. Each search goes through the
// active scene's roots before the persistent scene's, depth first with an object ahead of its
// children, and the first match wins. The pointers handed out own nothing, and null means no
// match.
std::vector<GameObject*> Engine::allRoots() const {
    std::vector<GameObject*> out;
    for (auto& r : active_->roots_) out.push_back(r.get());
    for (auto& r : persistent_->roots_) out.push_back(r.get());
    return out;
}

namespace {
GameObject* findActiveByName(GameObject& o, std::string_view name) {
    // An inactive object hides its whole subtree, so its children need no visit.
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return &o;
    for (auto& c : o.children())
        if (GameObject* f = findActiveByName(*c, name)) return f;
    return nullptr;
}
}  // namespace

GameObject* Engine::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        GameObject* o = findPath(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    for (GameObject* r : allRoots())
        if (GameObject* f = findActiveByName(*r, name)) return f;
    return nullptr;
}

Component* Engine::findComponentOfType(std::string_view typeName, bool includeInactive) const {
    std::function<Component*(GameObject&)> walk = [&](GameObject& o) -> Component* {
        if (!includeInactive && !o.activeInHierarchy()) return nullptr;
        // includeInactive relaxes both tests: inactive objects are walked, and components switched
        // off match too.
        for (auto& c : o.components())
            if (!c->isDestroyed() && c->typeName() == typeName && (includeInactive || c->isOn())) return c.get();
        for (auto& ch : o.children())
            if (Component* f = walk(*ch)) return f;
        return nullptr;
    };
    for (GameObject* r : allRoots())
        if (Component* f = walk(*r)) return f;
    return nullptr;
}

GameObject* Engine::findPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    // "@StartPointScript" gives the object holding the first such component that is on and active.
    if (path.front() == '@') {
        Component* c = findComponentOfType(path.substr(1), false);
        return c ? &c->gameObject() : nullptr;
    }
    auto slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (GameObject* r : allRoots()) {
        if (r->name() != root) continue;
        if (slash == std::string_view::npos) return r;
        // "Level/Door" splits at 5 into root "Level" and child path "Door". The first root of that
        // name settles the result, even when a later root shares the name.
        return r->findChild(path.substr(slash + 1));
    }
    return nullptr;
}

GameObject* Scene::findRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

}  // namespace platform
