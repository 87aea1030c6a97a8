#pragma once
// Engine internals shared by the core's translation units. Not a public header.
#include <deque>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/parsed_file_cache.h"

namespace platform {

/// Delayed calls and routines, each owned by a component and dropped when it is destroyed.
struct Engine::Scheduler {
    struct Call {
        std::weak_ptr<Component> owner;
        std::function<void()> fn;
        std::string name;  ///< operation name for invoke-by-name (cancel and isInvoking by name)
        double due = 0;
        float repeat = 0;  ///< > 0: repeating
        bool unscaled = false;
        uint64_t seq = 0;
        bool cancelled = false;
    };
    struct RoutineState {
        std::weak_ptr<Component> owner;
        Component* ownerRaw = nullptr;
        Routine::Handle handle;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        bool running = false;
        bool cancelled = false;
    };

    std::vector<Call> calls;
    uint64_t nextSeq = 0;
    std::vector<std::shared_ptr<RoutineState>> routines;
    std::vector<RoutineState*> running;  ///< stack of routines being resumed

    void addCall(Call c);
    void runDueCalls(const Clock& clock);
    void cancel(const Component* owner, std::string_view name, bool all);
    bool invoking(const Component* owner, std::string_view name, bool all) const;

    std::shared_ptr<RoutineState> start(Routine r, Component& owner);
    void resume(RoutineState& s);
    void resumeReady();
    void stop(const Component* owner);
    void stop(const std::shared_ptr<void>& routine);
    void finish(RoutineState& s);
    void clear();
};

/// A scene or prefab file turned into a dormant object tree (components built, fields loaded,
/// no hooks run). Throws SceneError naming the file, the object path, the component and the field.
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::shared_ptr<GameObject>> buildObjects(const Json& doc, const std::string& fileLabel, bool prefab);
/// Reads and parses a JSON file; throws SceneError with the file name on failure.
Json readJsonFile(const std::filesystem::path& file, const std::string& label, std::uintmax_t cap = file_cap::kScene);

/// readJsonFile() through `cache` when there is one (Engine::shareParsedFiles): the document may be
/// shared with other loads, so it is read-only.
std::shared_ptr<const Json> readSceneDocument(ParsedFileCache* cache, const std::filesystem::path& file, const std::string& label,
                                              std::uintmax_t cap = file_cap::kScene);

/// A scene file read, parsed and, where it could be, built into dormant objects on a worker
/// thread (Engine::prefetchScene, Engine::loadSceneAsync).
struct SceneBuiltAhead {
    std::shared_ptr<const Json> doc;  ///< the parsed file: built again in place when `built` is false, else only freed
    std::vector<std::shared_ptr<GameObject>> roots;
    bool built = false;
};

struct PrefetchedScene {
    std::future<SceneBuiltAhead> result;
    std::string label;
};

/// While one is alive on a thread, that thread builds objects ahead of the engine, which belongs
/// to the main thread: Engine::current() throws there and currentOrNull() reads nullptr, and either
/// marks the build as one that needed the engine, to be thrown away and done again in place.
class BuildingAhead {
public:
    BuildingAhead();
    ~BuildingAhead();
    BuildingAhead(const BuildingAhead&) = delete;
    BuildingAhead& operator=(const BuildingAhead&) = delete;
    /// Whether anything built so far asked for the engine.
    bool neededEngine() const;
};

/// Private access used across the core's files.
struct ObjectAccess {
    static void setLive(GameObject& o, Scene* scene, bool live);
    static void setScene(GameObject& o, Scene* scene);
    static void markDestroyed(GameObject& o);
    static std::vector<std::shared_ptr<GameObject>>& children(GameObject& o) { return o.children_; }
    static GameObject*& parent(GameObject& o) { return o.parent_; }
    static void refreshActive(GameObject& o, bool parentActive) { o.refreshActive(parentActive); }
    static Component* attach(GameObject& o, std::shared_ptr<Component> c, const TypeInfo* t) { return o.attach(std::move(c), t); }
    static bool& live(GameObject& o) { return o.live_; }
    static bool& activeInHierarchy(GameObject& o) { return o.activeInHierarchy_; }
};

struct ComponentAccess {
    static bool& on(Component& c) { return c.on_; }
    static bool& awakened(Component& c) { return c.awakened_; }
    static bool& enabledState(Component& c) { return c.enabledState_; }
    static bool& started(Component& c) { return c.started_; }
    static bool& destroyed(Component& c) { return c.destroyed_; }
    static void setType(Component& c, const TypeInfo* t) { c.type_ = t; }
};

struct SceneAccess {
    static std::vector<std::shared_ptr<GameObject>>& roots(Scene& s) { return s.roots_; }
};

}  // namespace platform
