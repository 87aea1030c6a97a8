#pragma once
// A shared library opened at run time instead of at process start: the game's start-up pays only
// for the libraries its first frame needs, and a library that is missing costs its feature (sound,
// the network), never the game. The backends that use one (platform/sdl_mixer, platform/curl)
// bind the functions they call into a table of their own.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class SharedLibrary {
public:
    /// Opens the first of `names` (file names as the system's loader finds them, e.g.
    /// "libcurl.so.4") that loads. On failure returns nullptr and sets `error` to what failed,
    /// naming every library tried.
    static std::unique_ptr<SharedLibrary> open(const std::vector<std::string>& names, std::string& error);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// The file name that was opened.
    const std::string& name() const { return name_; }

    /// Points `fn` at the library's function `symbol`. False, with `error` naming the library and
    /// the function, when the library has none of that name (an older version).
    template <class Fn>
    [[nodiscard]] bool bind(Fn*& fn, const char* symbol, std::string& error) const {
        fn = reinterpret_cast<Fn*>(find(symbol, error));
        return fn != nullptr;
    }

private:
    SharedLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}
    void* find(const char* symbol, std::string& error) const;

    void* handle_;
    std::string name_;
};

/// A library's table of functions `Api`, opened from the first of `names` that loads and filled by
/// `bind` (which may also start the library up), once per process and list of names: later calls
/// return the same table, or the same error, without trying again. Safe from any thread.
template <class Api>
const Api* loadLibraryOnce(const std::vector<std::string>& names,
                           bool (*bind)(const SharedLibrary&, Api&, std::string& error), std::string& error) {
    struct Loaded {
        std::unique_ptr<SharedLibrary> library;
        Api api{};
        std::string error;  ///< why it is not there; empty when it is
    };
    static std::mutex mutex;
    static std::map<std::vector<std::string>, Loaded> loaded;
    std::lock_guard lock(mutex);
    auto it = loaded.find(names);
    if (it == loaded.end()) {
        Loaded l;
        l.library = SharedLibrary::open(names, l.error);
        if (l.library && bind(*l.library, l.api, l.error)) l.error.clear();
        else if (l.error.empty()) l.error = "library " + names.front() + " cannot be started";
        it = loaded.emplace(names, std::move(l)).first;
    }
    if (!it->second.error.empty()) {
        error = it->second.error;
        return nullptr;
    }
    return &it->second.api;
}

}  // namespace platform
