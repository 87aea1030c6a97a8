#include <algorithm>
#include <cassert>
#include <cmath>

#include "internal.h"
#include "platform/log.h"

namespace platform {
namespace {

Engine* g_current = nullptr;

std::vector<std::function<void()>>& staticResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void runStaticResets() {
    for (auto& r : staticResets()) r();
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), store_(makeMemoryStore()), scheduler_(std::make_unique<Scheduler>()) {
    previous_ = g_current;
    g_current = this;
    runStaticResets();
    active_ = std::make_shared<Scene>();
    active_->name_ = "Untitled";
    persistent_ = std::make_shared<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->persistent_ = true;
}

Engine::~Engine() {
    // Objects first (their onDestroy may still use services), then services, then the store.
    for (auto* scene : {active_.get(), persistent_.get()}) destroyScene(*scene);
    scheduler_->clear();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    resources_.clear();
    runStaticResets();
    store_->flush();
    g_current = previous_;
}

Engine& Engine::current() {
    assert(g_current && "no Engine instance");
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

void Engine::registerStaticReset(std::function<void()> reset) { staticResets().push_back(std::move(reset)); }

bool Engine::guarded(const Component* c, std::string_view hook, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        std::string who = c ? std::string(c->typeName().empty() ? "Component" : c->typeName()) : "Engine";
        if (c && c->object_) who += " on \"" + c->object_->path() + "\"";
        logError("Engine", who + ": " + std::string(hook) + " failed: " + e.what());
    } catch (...) {
        std::string who = c ? std::string(c->typeName()) : "Engine";
        logError("Engine", who + ": " + std::string(hook) + " failed");
    }
    return false;
}

void Engine::setStore(std::unique_ptr<Store> store) {
    assert(store);
    store_ = std::move(store);
}

// ---------------------------------------------------------------------------------------------
// The loop

int Engine::fixedStepsForFrame(float unscaledDt) {
    double acc = clock_.fixedAccumulator + std::min(unscaledDt, clock_.maximumDeltaTime) * clock_.timeScale;
    int steps = 0;
    while (acc + 1e-9 >= Clock::kFixedDeltaTime && steps < config_.maxFixedStepsPerFrame) {
        acc -= Clock::kFixedDeltaTime;
        ++steps;
    }
    return steps;
}

// A component joins the pass lists of the hooks it overrides once it is enabled and started.
namespace {
constexpr size_t kNotListed = static_cast<size_t>(-1);
constexpr size_t kPendingSlot = static_cast<size_t>(-2);
}  // namespace

void Engine::addEnabled(Component& c) {
    if (!c.started_ || c.listed_) return;
    c.listed_ = true;
    for (int p = 0; p < 3; ++p) {
        if (!(c.hooks_ & (1u << p))) continue;
        c.passIndex_[p] = kPendingSlot;
        passes_[p].pending.push_back(&c);
        passes_[p].dirty = true;
    }
}

void Engine::removeEnabled(Component& c) {
    if (!c.listed_) return;
    c.listed_ = false;
    for (int p = 0; p < 3; ++p) {
        PassList& pl = passes_[p];
        size_t i = c.passIndex_[p];
        if (i == kPendingSlot) {
            pl.pending.erase(std::remove(pl.pending.begin(), pl.pending.end(), &c), pl.pending.end());
        } else if (i < pl.list.size() && pl.list[i] == &c) {
            pl.list[i] = nullptr;
            pl.dirty = true;
        }
        c.passIndex_[p] = kNotListed;
    }
}

void Engine::compactPass(int p) {
    PassList& pl = passes_[p];
    if (!pl.dirty) return;
    size_t w = 0;
    for (size_t r = 0; r < pl.list.size(); ++r) {
        if (Component* c = pl.list[r]) {
            c->passIndex_[p] = w;
            pl.list[w++] = c;
        }
    }
    pl.list.resize(w);
    for (Component* c : pl.pending) {
        c->passIndex_[p] = pl.list.size();
        pl.list.push_back(c);
    }
    pl.pending.clear();
    pl.dirty = false;
}

template <class Hook>
void Engine::runPass(int pass, const char* name, Hook hook) {
    compactPass(pass);
    Component* const* it = passes_[pass].list.data();
    Component* const* end = it + passes_[pass].list.size();
    for (; it != end; ++it) {
        if (Component* c = *it) {
            try {
                hook(*c);
            } catch (...) {
                guarded(c, name, [] { throw; });
            }
        }
    }
}

void Engine::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(c.weak_from_this());
}

void Engine::runStarts() {
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& w : queue) {
            auto c = w.lock();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enabledState_ || c->destroyed_) continue;
            c->started_ = true;
            guarded(c.get(), "start", [&] { c->start(); });
            if (c->enabledState_ && !c->destroyed_) addEnabled(*c);
        }
    }
}

void Engine::frame(float unscaledDt) {
    assert(g_current == this);
    inFrame_ = true;
    ++clock_.frameCount;  // frames begun: a routine waiting for the next frame resumes in this one
    unscaledDt = std::max(0.f, unscaledDt);
    clock_.unscaledDeltaTime = unscaledDt;
    clock_.unscaledTime += unscaledDt;
    float scaled = std::min(unscaledDt, clock_.maximumDeltaTime) * clock_.timeScale;
    localClock_.advance(unscaledDt);

    forEachService([&](EngineService& s) { s.beginFrame(*this); });

    // Asynchronous loads that finished parsing and may activate.
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        auto& op = *it;
        if (op->parsed_ && op->allowSceneActivation &&
            op->parsed_->json.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            Json doc;
            bool ok = true;
            try {
                doc = op->parsed_->json.get();
            } catch (const std::exception& e) {
                logError("Scene", e.what());
                ok = false;
            }
            if (ok) {
                try {
                    auto roots = buildObjects(doc, op->parsed_->label, false);
                    auto scene = std::make_shared<Scene>();
                    scene->name_ = op->name_;
                    scene->buildIndex_ = op->index_;
                    scene->roots_ = std::move(roots);
                    pendingScene_ = std::move(scene);
                } catch (const std::exception& e) {
                    logError("Scene", e.what());
                    ok = false;
                }
            }
            op->failed_ = !ok;
            op->done_ = true;
            op->parsed_.reset();
            it = asyncLoads_.erase(it);
        } else {
            ++it;
        }
    }

    runStarts();

    // Fixed steps.
    clock_.deltaTime = scaled;
    clock_.time += scaled;
    clock_.fixedAccumulator += scaled;
    int steps = 0;
    while (clock_.fixedAccumulator + 1e-9 >= Clock::kFixedDeltaTime && steps < config_.maxFixedStepsPerFrame) {
        clock_.inFixedStep = true;
        clock_.fixedTime += Clock::kFixedDeltaTime;
        runPass(0, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
        forEachService([&](EngineService& s) { s.fixedStep(*this, Clock::kFixedDeltaTime); });
        clock_.inFixedStep = false;
        clock_.fixedAccumulator -= Clock::kFixedDeltaTime;
        ++steps;
        runStarts();
    }
    if (steps == config_.maxFixedStepsPerFrame) clock_.fixedAccumulator = std::min(clock_.fixedAccumulator, double(Clock::kFixedDeltaTime));
    if (clock_.fixedAccumulator < 0) clock_.fixedAccumulator = 0;

    runStarts();
    runPass(1, "update", [](Component& c) { c.update(); });
    scheduler_->runDueCalls(clock_);
    scheduler_->resumeReady();
    runPass(2, "lateUpdate", [](Component& c) { c.lateUpdate(); });

    forEachService([&](EngineService& s) { s.endFrame(*this); });

    flushDestroys();
    inFrame_ = false;
    performSceneChange();
}

void Engine::runFrames(int frames, float unscaledDt) {
    for (int i = 0; i < frames; ++i) frame(unscaledDt);
}

void Engine::runSeconds(float seconds, float unscaledDt) {
    int frames = static_cast<int>(std::ceil(seconds / unscaledDt - 1e-6));
    runFrames(frames, unscaledDt);
}

// ---------------------------------------------------------------------------------------------
// Activation and destruction

void Engine::notifyActivation(GameObject& o, bool nowActive) {
    auto comps = o.components_;
    for (auto& cp : comps) {
        Component* c = cp.get();
        if (c->destroyed_) continue;
        if (nowActive) {
            if (!o.activeInHierarchy_) return;  // a hook deactivated it again
            if (!c->awakened_) {
                c->awakened_ = true;
                guarded(c, "awake", [c] { c->awake(); });
            }
            if (c->on_ && !c->enabledState_ && o.activeInHierarchy_) {
                c->enabledState_ = true;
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
            scheduler_->stop(c);
        }
    }
}

void Engine::activate(GameObject& root) {
    ObjectAccess::setLive(root, root.scene_, true);
    root.refreshActive(root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(std::move(name));
    GameObject& ref = *o;
    if (parent) {
        ObjectAccess::parent(ref) = parent;
        parent->children_.push_back(o);
        ObjectAccess::setScene(ref, parent->scene_);
        if (parent->live_) activate(ref);
    } else {
        ObjectAccess::setScene(ref, active_.get());
        active_->roots_.push_back(o);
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
    auto keep = object.shared_from_this();
    // Children first see the deactivation (onDisable), then every component is destroyed.
    if (object.activeInHierarchy_) {
        bool saved = object.activeSelf_;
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
            c->destroyed_ = true;
            if (c->enabledState_) {
                c->enabledState_ = false;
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
    persistent_->roots_.push_back(keep);
    ObjectAccess::setScene(object, persistent_.get());
}

// ---------------------------------------------------------------------------------------------
// Finding

std::vector<GameObject*> Engine::allRoots() const {
    std::vector<GameObject*> out;
    for (auto& r : active_->roots_) out.push_back(r.get());
    for (auto& r : persistent_->roots_) out.push_back(r.get());
    return out;
}

namespace {
GameObject* findActiveByName(GameObject& o, std::string_view name) {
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
    if (path.front() == '@') {
        Component* c = findComponentOfType(path.substr(1), false);
        return c ? &c->gameObject() : nullptr;
    }
    auto slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (GameObject* r : allRoots()) {
        if (r->name() != root) continue;
        if (slash == std::string_view::npos) return r;
        return r->findChild(path.substr(slash + 1));
    }
    return nullptr;
}

GameObject* Scene::findRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

Store& store() { return Engine::current().store(); }

}  // namespace platform
