#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "internal.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/worker_heap.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// The build's scene list and the resources index. Names are looked up in these lists; a name is
// never joined into a file path.

const std::vector<SceneListEntry>& Engine::sceneList() const {
    if (sceneListLoaded_) return sceneList_;
    sceneListLoaded_ = true;
    auto file = config_.assetsDir / "scenes" / "index.json";
    if (!std::filesystem::exists(file)) return sceneList_;
    try {
        Json j = readJsonFile(file, "scenes/index.json", file_cap::kList);
        const Json& list = j.at("scenes");
        for (const auto& e : list) {
            SceneListEntry entry{e.at("name").get<std::string>(), e.at("file").get<std::string>()};
            sceneList_.push_back(std::move(entry));
        }
    } catch (const std::exception& e) {
        logError("Scene", std::string("scene list \"scenes/index.json\" is malformed: ") + e.what());
        sceneList_.clear();
    }
    return sceneList_;
}

int Engine::sceneIndex(std::string_view name) const {
    const auto& list = sceneList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {
/// A document parsed on a worker thread was allocated from that thread's own heap, which the main
/// thread does not allocate from: once it is freed, its pages go back to the system instead of
/// staying in the process's resident memory beside everything the main thread allocates next.
void releaseFreedMemory() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // (Under the address sanitizer the allocator is its own: glibc's heaps hold nothing to give
    // back, and their first use, from two of these threads at once, is not safe.)
    malloc_trim(0);
#endif
}

/// The size of the file at `path`, 0 when it cannot be had (its read reports why).
std::uintmax_t fileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
}

bool safeRelative(const std::string& file) {
    std::filesystem::path p(file);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

bool Engine::loadScene(std::string_view name) {
    int index = sceneIndex(name);
    if (index < 0) {
        logError("Scene", "unknown scene \"" + std::string(name) + "\" (not in the build's scene list)");
        return false;
    }
    return loadScene(index);
}

bool Engine::loadScene(int buildIndex) {
    const auto& list = sceneList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        logError("Scene", "no scene at position " + std::to_string(buildIndex) + " of the build's scene list");
        return false;
    }
    const auto& entry = list[buildIndex];
    std::string label = "scenes/" + entry.file;
    try {
        if (!safeRelative(entry.file)) throw SceneError("scene list entry \"" + entry.name + "\" has an unsafe file name");
        auto it = prefetched_.find(buildIndex);
        if (it == prefetched_.end()) {
            auto doc = readSceneDocument(parsedFiles_.get(), config_.assetsDir / "scenes" / entry.file, label);
            return stageScene(*doc, entry.name, buildIndex, label);
        }
        const std::shared_ptr<PrefetchedScene> prefetched = std::move(it->second);
        prefetched_.erase(it);
        // A read or parse error is thrown here, as above.
        return stageBuiltAhead(prefetched->result.get(), entry.name, buildIndex, label);
    } catch (const std::exception& e) {
        logError("Scene", e.what());
        return false;
    }
}

bool Engine::loadSceneFromJson(const Json& json, std::string_view name, std::string_view fileLabel) {
    return stageScene(json, std::string(name), sceneIndex(name), std::string(fileLabel));
}

bool Engine::stageScene(const Json& doc, const std::string& name, int buildIndex, const std::string& label) {
    std::vector<std::shared_ptr<GameObject>> roots;
    waitForTypes();
    try {
        roots = buildObjects(doc, label, false);
    } catch (const std::exception& e) {
        logError("Scene", e.what());
        return false;
    }
    stageBuiltScene(std::move(roots), name, buildIndex);
    return true;
}

bool Engine::stageBuiltAhead(SceneBuiltAhead ahead, const std::string& name, int buildIndex, const std::string& label) {
    if (ahead.built) {
        stageBuiltScene(std::move(ahead.roots), name, buildIndex);
        freeingDocument_ = std::async(std::launch::async, [doc = std::move(ahead.doc)]() mutable {
            doc.reset();
            releaseFreedMemory();
        });
        return true;
    }
    ahead.roots.clear();  // built with a part that needed the engine: built again here
    const bool staged = stageScene(*ahead.doc, name, buildIndex, label);
    ahead.doc.reset();
    releaseFreedMemory();
    return staged;
}

void Engine::stageBuiltScene(std::vector<std::shared_ptr<GameObject>> roots, const std::string& name, int buildIndex) {
    auto scene = std::make_shared<Scene>();
    scene->name_ = name;
    scene->buildIndex_ = buildIndex;
    scene->roots_ = std::move(roots);
    pendingScene_ = std::move(scene);
    if (!inFrame_) performSceneChange();
}

namespace {

/// The scene file `file` read, parsed and built into dormant objects on a worker thread. Building
/// there touches no engine: whatever asks for it makes the objects be thrown away (on the main
/// thread, which may destroy them) and the document kept, for the load to build in place.
std::shared_ptr<PrefetchedScene> buildInBackground(std::shared_ptr<ParsedFileCache> cache, const std::filesystem::path& assetsDir,
                                                   const std::string& file, std::shared_future<void> typesRegistered) {
    auto prefetched = std::make_shared<PrefetchedScene>();
    prefetched->label = "scenes/" + file;
    prefetched->result = std::async(std::launch::async, [path = assetsDir / "scenes" / file, label = prefetched->label, cache = std::move(cache),
                                                         types = std::move(typesRegistered)] {
        SceneBuiltAhead out;
        // The menu's parse and build take a little over 6 bytes for each byte of its file.
        constexpr std::uintmax_t kPerFileByte = 8;
        const WorkerHeap room(static_cast<size_t>(std::min<std::uintmax_t>(fileBytes(path) * kPerFileByte, WorkerHeap::kMostBytes)));
        std::shared_ptr<const Json> doc = readSceneDocument(cache.get(), path, label);
        if (types.valid()) types.wait();  // read and parsed meanwhile
        {
            BuildingAhead ahead;
            try {
                out.roots = buildObjects(*doc, label, false);
                out.built = !ahead.neededEngine();
            } catch (const std::exception&) {
                out.built = false;  // built again by the load, which reports the error
            }
        }
        // Kept either way: to be built again by the load, or freed off the main thread once the
        // objects are handed over (freeing a large document and trimming the heap take as long as
        // building it, and the load would wait for them).
        out.doc = std::move(doc);
        return out;
    });
    return prefetched;
}

}  // namespace

std::shared_ptr<SceneLoadOperation> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = std::string(name);
    op->index_ = sceneIndex(name);
    if (op->index_ < 0) {
        logError("Scene", "unknown scene \"" + std::string(name) + "\" (not in the build's scene list)");
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    const auto& entry = sceneList()[op->index_];
    if (!safeRelative(entry.file)) {
        logError("Scene", "scene list entry \"" + entry.name + "\" has an unsafe file name");
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    // Built on the worker while the loading screen shows: the frame that lets it in only swaps it in.
    op->ahead_ = buildInBackground(parsedFiles_, config_.assetsDir, entry.file, typesRegistered_);
    asyncLoads_.push_back(op);
    return op;
}

void Engine::prefetchScene(int buildIndex) {
    const auto& list = sceneList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()) || prefetched_.count(buildIndex)) return;
    const auto& entry = list[buildIndex];
    if (!safeRelative(entry.file)) return;  // loadScene refuses it, with its error
    prefetched_.emplace(buildIndex, buildInBackground(parsedFiles_, config_.assetsDir, entry.file, typesRegistered_));
}

void Engine::activateFinishedLoads() {
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        SceneLoadOperation& op = **it;
        if (!op.ahead_ || !op.allowSceneActivation || op.ahead_->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        // Staged as an immediate load is: the scene replaces the active one at the end of this frame.
        bool ok = false;
        try {
            ok = stageBuiltAhead(op.ahead_->result.get(), op.name_, op.index_, op.ahead_->label);
        } catch (const std::exception& e) {
            logError("Scene", e.what());  // the file could not be read or parsed
        }
        op.failed_ = !ok;
        op.done_ = true;
        op.ahead_.reset();
        it = asyncLoads_.erase(it);
    }
}

void Engine::waitForBackgroundLoads() {
    for (auto& op : asyncLoads_)
        if (op->ahead_ && op->ahead_->result.valid()) op->ahead_->result.wait();
}

float SceneLoadOperation::progress() const {
    if (done_) return 1.f;
    if (ahead_ && ahead_->result.valid() && ahead_->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        return 0.9f;
    return 0.f;
}

void Engine::performSceneChange() {
    if (!pendingScene_) return;
    auto scene = std::move(pendingScene_);
    pendingScene_.reset();
    replaceActiveScene(std::move(scene));
}

bool Engine::replaceActiveScene(std::shared_ptr<Scene> scene) {
    forEachService([&](EngineService& s) { s.sceneUnloading(*this, *active_); });
    destroyScene(*active_);
    startQueue_.clear();
    active_ = std::move(scene);
    log("Scene", "scene \"" + active_->name_ + "\" loaded");
    auto roots = active_->roots_;
    for (auto& r : roots) ObjectAccess::setLive(*r, active_.get(), true);
    for (auto& r : roots)
        if (!r->isDestroyed()) r->refreshActive(true);
    if (sceneLoaded_) sceneLoaded_(*active_);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Resources

const GameObject* Engine::loadResource(std::string_view name) {
    std::string key(name);
    if (auto it = resources_.find(key); it != resources_.end()) return it->second.get();
    auto indexFile = config_.assetsDir / "resources" / "index.json";
    try {
        Json index = readJsonFile(indexFile, "resources/index.json", file_cap::kList);
        const Json& list = index.at("resources");
        if (!list.contains(key)) {
            logError("Scene", "unknown resource \"" + key + "\" (not in resources/index.json)");
            return nullptr;
        }
        std::string file = list.at(key).get<std::string>();
        if (!safeRelative(file)) throw SceneError("resource \"" + key + "\" has an unsafe file name");
        std::string label = "resources/" + file;
        auto doc = readSceneDocument(parsedFiles_.get(), config_.assetsDir / "resources" / file, label);
        waitForTypes();
        auto roots = buildObjects(*doc, label, true);
        resources_[key] = roots.front();
        return roots.front().get();
    } catch (const std::exception& e) {
        logError("Scene", e.what());
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Instantiate: deep copy with references inside the copy remapped to the copy.

namespace {

class CopyMap final : public CopyContext {
public:
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    GameObject* map(GameObject* o) const override {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* map(Component* c) const override {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

std::shared_ptr<GameObject> cloneTree(const GameObject& src, CopyMap& map,
                                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto o = std::make_shared<GameObject>(src.name());
    o->setTag(src.tag());
    o->setActive(src.activeSelf());
    o->transform().setLocalPosition(src.transform().localPosition());
    o->transform().setLocalRotation(src.transform().localRotation());
    o->transform().setLocalScale(src.transform().localScale());
    map.objects[&src] = o.get();
    for (const auto& c : src.components()) {
        if (c->isDestroyed()) continue;
        const TypeInfo* t = c->typeInfo();
        if (!t || !t->create) {
            logWarning("Engine", "instantiate: component of unregistered type on \"" + src.path() + "\" not copied");
            continue;
        }
        auto copy = t->create();
        ComponentAccess::on(*copy) = c->isOn();
        Component* raw = ObjectAccess::attach(*o, std::move(copy), t);
        map.components[c.get()] = raw;
        pairs.emplace_back(c.get(), raw);
    }
    for (const auto& ch : src.children()) {
        if (ch->isDestroyed()) continue;
        auto child = cloneTree(*ch, map, pairs);
        ObjectAccess::parent(*child) = o.get();
        ObjectAccess::children(*o).push_back(child);
    }
    return o;
}

}  // namespace

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto root = cloneTree(original, map, pairs);
    for (auto& [src, dst] : pairs) {
        const TypeInfo* t = src->typeInfo();
        void* d = t->self(dst);
        const void* s = t->self(const_cast<Component*>(src));
        for (const auto& f : t->fields) f.copy(d, s, map);
    }
    return place(std::move(root), parent);
}

}  // namespace platform
