#include "platform/dynlib/shared_library.h"

#include <dlfcn.h>

namespace platform {

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::vector<std::string>& names, std::string& error) {
    std::string tried;
    for (const std::string& name : names) {
        dlerror();
        if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, name));
        const char* why = dlerror();
        if (!tried.empty()) tried += "; ";
        tried += why ? std::string(why) : name + ": cannot be opened";
    }
    error = names.empty() ? std::string("no library named") : "library " + names.front() + " cannot be loaded (" + tried + ")";
    return nullptr;
}

SharedLibrary::~SharedLibrary() {
    // Kept loaded: threads the library started (a sound mixer, a resolver) may still run its code
    // until the process ends, and unloading saves nothing worth that risk.
}

void* SharedLibrary::find(const char* symbol, std::string& error) const {
    dlerror();
    void* at = dlsym(handle_, symbol);
    if (!at) error = "library " + name_ + " has no function " + symbol + " (too old a version?)";
    return at;
}

}  // namespace platform
