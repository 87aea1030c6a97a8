#pragma once
// The engine instance: scenes, the frame loop, the clock, delayed calls, routines, services.
// One Engine is current at a time (tests make a fresh one per test); components reach it through
// Engine::current() and the facades (Time::, rng(), localClock(), app(), store()).
//
// A frame: services' beginFrame (host messages, finished transfers); asynchronous loads allowed to
// activate are staged; pending starts; fixed steps of 0.02 s of game time from an accumulator
// (a frame counts at most Clock::maximumDeltaTime of game time), each running fixedUpdate, the
// services' physics step and the dispatch of its events; pending starts; update; due delayed calls
// and routines; lateUpdate; services' endFrame (rendering); the destroy queue; a staged scene
// replaces the active one.
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/app.h"
#include "platform/async.h"
#include "platform/localtime.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/store.h"
#include "platform/time.h"

namespace platform {

class Engine;
class Scene;

/// A platform service run by the engine (physics, input, audio, HTTP, the host bridge, rendering).
class EngineService {
public:
    virtual ~EngineService() = default;
    /// Start of a frame, before anything else (deliver queued messages and completions).
    virtual void beginFrame(Engine&) {}
    /// One physics step of `dt` seconds of game time, after the fixed updates.
    virtual void fixedStep(Engine&, float /*dt*/) {}
    /// After the frame's late updates (render, play sounds).
    virtual void endFrame(Engine&) {}
    /// A scene is about to be unloaded (its objects are still alive).
    virtual void sceneUnloading(Engine&, Scene&) {}
};

/// One loaded scene. Roots are in file order.
class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* findRoot(std::string_view name) const;

private:
    friend class Engine;
    friend struct SceneAccess;
    std::string name_;
    int buildIndex_ = -1;
    bool persistent_ = false;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

/// An asynchronous scene load. The file is read, parsed and built into dormant objects off the
/// main thread; once that is done and allowSceneActivation is true, the objects replace the active
/// scene (built there instead when a part of them needed the engine). Progress stops at 0.9 while
/// activation is held back.
class SceneLoadOperation : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    float progress() const override;
    bool allowSceneActivation = true;
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class Engine;
    std::string name_;
    int index_ = -1;
    std::shared_ptr<struct PrefetchedScene> ahead_;
    bool done_ = false;
    bool failed_ = false;
};

struct SceneListEntry {
    std::string name;
    std::string file;  ///< relative to the assets folder
};

class ParsedFileCache;

struct EngineConfig {
    std::filesystem::path assetsDir = BUSGAME_ASSETS_DIR;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    // ---- the loop ----
    /// Runs one frame of `unscaledDt` seconds of real time (negative reads as 0).
    void frame(float unscaledDt);
    void runFrames(int frames, float unscaledDt = 1.f / 60.f);
    void runSeconds(float seconds, float unscaledDt = 1.f / 60.f);
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // ---- objects ----
    /// A new active root object in the active scene (or in `parent`), awake at once.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Deep copy of `original` (a prefab template or a live object) with references inside the copy
    /// remapped to the copy; placed under `parent` or as a root of the active scene.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// Marks for destruction at the end of the frame (now, when called outside a frame).
    void destroy(GameObject& object);
    void destroy(Component& component);
    /// Keeps the object (a root) alive across scene changes.
    void dontDestroyOnLoad(GameObject& object);

    /// First active object with this name in the open scenes (persistent objects included).
    GameObject* find(std::string_view name) const;
    /// Scenario path: names from a root of an open scene, first child of each name, active or not;
    /// "@Type" names the first object with an active component of that type.
    GameObject* findPath(std::string_view path) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    Component* findComponentOfType(std::string_view typeName, bool includeInactive = false) const;
    /// Every root of every open scene, the persistent scene last.
    std::vector<GameObject*> allRoots() const;

    // ---- scenes ----
    const std::vector<SceneListEntry>& sceneList() const;
    int sceneIndex(std::string_view name) const;
    /// Immediate load: at the end of the current frame, or now when called outside a frame.
    /// Returns false (with a log line) for an unknown scene or a malformed file.
    [[nodiscard]] bool loadScene(std::string_view name);
    [[nodiscard]] bool loadScene(int buildIndex);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);
    /// Starts reading, parsing and building the objects of the scene at `buildIndex` on a worker
    /// thread, so that the next loadScene(buildIndex) only stages them (the game makes the menu
    /// while its window opens). Nothing else changes: the objects stay dormant until that load, in
    /// which they wake and start as if built there; a file or an object that cannot be built ahead
    /// (a bad file, a field that needs the engine) is built by that load, which reports its errors.
    void prefetchScene(int buildIndex);
    /// The component types are being registered on another thread (the game does it while its
    /// window opens): every build of objects from a file (a load, a prefetch, an asynchronous
    /// load, a resource) waits for `registered` before it looks a type up.
    void awaitTypes(std::shared_future<void> registered) { typesRegistered_ = std::move(registered); }
    /// Blocks until every asynchronous load has finished reading its file (scripted runs that
    /// advance frames faster than real time use it so a load takes the same frames everywhere).
    void waitForBackgroundLoads();
    /// An asynchronous load has not yet replaced the active scene (its loading screen is up).
    bool loadingInBackground() const { return !asyncLoads_.empty(); }
    Scene* activeScene() const { return active_.get(); }
    /// Loads a scene straight from JSON (tests and tools); replaces the active scene now.
    bool loadSceneFromJson(const Json& json, std::string_view name, std::string_view fileLabel = "<memory>");
    /// A resource template by name from the resources index, loaded once and kept dormant.
    /// nullptr (and a log line) when unknown or malformed.
    const GameObject* loadResource(std::string_view name);
    const std::filesystem::path& assetsDir() const { return config_.assetsDir; }
    /// From now on scene and resource files are read through `cache`, parsed once and shared with
    /// the other engines given the same cache (platform/parsed_file_cache.h); without one, each
    /// load parses its file.
    void shareParsedFiles(std::shared_ptr<ParsedFileCache> cache) { parsedFiles_ = std::move(cache); }
    /// Called after a scene became active (its objects awake); the scenario trace listens here.
    void setSceneLoadedListener(std::function<void(Scene&)> fn) { sceneLoaded_ = std::move(fn); }

    // ---- services ----
    Store& store() { return *store_; }
    void setStore(std::unique_ptr<Store> store);
    Random& random() { return random_; }
    LocalClock& localClock() { return localClock_; }
    Application& app() { return app_; }

    template <class S>
    S* service() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    template <class S>
    S& addService(std::unique_ptr<S> service) {
        S& ref = *service;
        auto key = std::type_index(typeid(S));
        if (!services_.count(key)) serviceOrder_.push_back(key);
        services_[key] = std::move(service);
        return ref;
    }
    /// The service, created with its default constructor when missing.
    template <class S>
    S& ensureService() {
        if (S* s = service<S>()) return *s;
        return addService(std::make_unique<S>());
    }

    // ---- delayed calls and routines (used through Component) ----
    struct Scheduler;
    Scheduler& scheduler() { return *scheduler_; }

    /// Runs `fn` as a component hook would be run: a thrown failure is logged with the component and
    /// the hook name and swallowed. Returns false when it threw.
    static bool guarded(const Component* c, std::string_view hook, const std::function<void()>& fn);

    /// Statics of the game (instances, dictionaries) register a reset here so that each new Engine
    /// starts them empty, like a fresh run of the game.
    static void registerStaticReset(std::function<void()> reset);

private:
    friend class GameObject;
    friend class Component;
    friend struct EngineAccess;

    void activate(GameObject& root);
    /// Puts a new object under `parent` (or at the root of the active scene) and activates it
    /// where its place is live.
    GameObject& place(std::shared_ptr<GameObject> object, GameObject* parent);
    void collectComponents(GameObject& o, std::vector<Component*>& out, bool includeInactive) const;
    void runStarts();
    /// Adds `scaled` s of game time to the accumulator and runs every whole fixed step in it.
    void runFixedSteps(float scaled);
    /// Stages the asynchronous loads whose file is parsed and whose activation is allowed.
    void activateFinishedLoads();
    void flushDestroys();
    void performSceneChange();
    /// Builds a scene from parsed JSON to replace the active one at the end of the frame (now
    /// outside a frame). Logs and returns false for a malformed file.
    bool stageScene(const Json& doc, const std::string& name, int buildIndex, const std::string& label);
    /// Makes `roots` (dormant, built from a file) the scene that replaces the active one.
    void stageBuiltScene(std::vector<std::shared_ptr<GameObject>> roots, const std::string& name, int buildIndex);
    /// Stages what a worker read and built ahead: its objects, or, where they needed the engine,
    /// objects built again here from its document. Logs and returns false for a malformed file.
    bool stageBuiltAhead(struct SceneBuiltAhead ahead, const std::string& name, int buildIndex, const std::string& label);
    bool replaceActiveScene(std::shared_ptr<Scene> scene);
    void destroyNow(GameObject& object);
    void destroyScene(Scene& scene);
    void notifyActivation(GameObject& o, bool nowActive);
    void queueStart(Component& c);

    EngineConfig config_;
    std::shared_ptr<ParsedFileCache> parsedFiles_;
    Clock clock_;
    std::unique_ptr<Store> store_;
    Random random_;
    LocalClock localClock_;
    Application app_;
    std::shared_ptr<Scene> active_;
    std::shared_ptr<Scene> persistent_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<std::type_index> serviceOrder_;
    std::unique_ptr<Scheduler> scheduler_;
    std::vector<std::weak_ptr<Component>> startQueue_;
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
    /// Per pass (fixed update, update, late update): the enabled, started components whose class
    /// overrides that hook, in join order (nullptr: left). Joins made during a pass wait in
    /// pending_ so that a pass never sees its list reallocated.
    struct PassList {
        std::vector<Component*> list;
        std::vector<Component*> pending;
        bool dirty = false;
    };
    PassList passes_[3];
    void addEnabled(Component& c);
    void removeEnabled(Component& c);
    void compactPass(int pass);
    /// Runs `fn` on each service in the order they were added; a service added meanwhile (created
    /// lazily by a hook) joins at the end and is reached in the same round.
    template <class Fn>
    void forEachService(Fn fn) {
        for (size_t i = 0; i < serviceOrder_.size(); ++i) fn(*services_[serviceOrder_[i]]);
    }
    template <class Hook>
    void runPass(int pass, const char* name, Hook hook);
    bool inFrame_ = false;
    std::shared_ptr<Scene> pendingScene_;  ///< built, replaces the active scene at the end of the frame
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
    std::map<int, std::shared_ptr<struct PrefetchedScene>> prefetched_;  ///< by build index, until loaded
    std::shared_future<void> typesRegistered_;  ///< see awaitTypes; empty when they were registered before
    void waitForTypes() const {
        if (typesRegistered_.valid()) typesRegistered_.wait();
    }
    std::future<void> freeingDocument_;  ///< a scene built ahead: its parsed file freed on a worker (joined when replaced or at the end)
    std::unordered_map<std::string, std::shared_ptr<GameObject>> resources_;
    mutable std::vector<SceneListEntry> sceneList_;
    mutable bool sceneListLoaded_ = false;
    std::function<void(Scene&)> sceneLoaded_;
    Engine* previous_ = nullptr;
};

/// The current engine's store.
Store& store();

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    for (GameObject* r : allRoots())
        if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* r : allRoots()) {
        auto v = r->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

}  // namespace platform
