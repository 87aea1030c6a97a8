// The engine instance: which one is current, the statics it resets, its store, guarded hooks.
#include <cassert>
#include <mutex>

#include "internal.h"
#include "platform/log.h"

namespace platform {
namespace {

Engine* g_current = nullptr;

/// Set on a thread that builds objects ahead of the engine (BuildingAhead).
thread_local bool t_buildingAhead = false;
thread_local bool t_neededEngine = false;

/// The statics' resets. They are added by the subsystems' type registration, which the game runs
/// on a worker while the main thread goes on, and by singletons on their first use.
struct StaticResets {
    std::mutex mutex;
    std::vector<std::function<void()>> resets;
};

StaticResets& staticResets() {
    static StaticResets resets;
    return resets;
}

void runStaticResets() {
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard lock(staticResets().mutex);
        resets = staticResets().resets;
    }
    for (auto& r : resets) r();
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
    waitForTypes();  // a registration still running adds resets and types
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
    if (t_buildingAhead) {
        t_neededEngine = true;
        throw std::logic_error("the engine is not reachable from a thread that builds objects ahead of it");
    }
    assert(g_current && "no Engine instance");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    if (t_buildingAhead) {
        t_neededEngine = true;
        return nullptr;
    }
    return g_current;
}

BuildingAhead::BuildingAhead() {
    assert(!t_buildingAhead);
    t_buildingAhead = true;
    t_neededEngine = false;
}

BuildingAhead::~BuildingAhead() { t_buildingAhead = false; }

bool BuildingAhead::neededEngine() const { return t_neededEngine; }

void Engine::registerStaticReset(std::function<void()> reset) {
    std::lock_guard lock(staticResets().mutex);
    staticResets().resets.push_back(std::move(reset));
}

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

Store& store() { return Engine::current().store(); }

}  // namespace platform
