/*
 * Binds libcurl's functions into one table at run time and starts the library up. loadCurlLibrary
 * passes bindCurl to loadLibraryOnce, which opens the library, runs the binding under its lock and
 * keeps the table or the error for that list of names. A failed first attempt is therefore
 * remembered, not retried.
 */
#include "platform/curl/curl_library.h"

#include "platform/curl/curl_http.h"
#include "platform/dynlib/shared_library.h"

namespace platform {
namespace {

bool bindCurl(const SharedLibrary& lib, CurlLibrary& c, std::string& error) {
    // The chain stops at the first missing function, so the error names that one. Later pointers
    // stay null, and the false result keeps the partly filled table from being handed out.
    const bool bound =
        lib.bind(c.global_init, "curl_global_init", error) && lib.bind(c.easy_init, "curl_easy_init", error) &&
        lib.bind(c.easy_cleanup, "curl_easy_cleanup", error) && lib.bind(c.easy_setopt, "curl_easy_setopt", error) &&
        lib.bind(c.easy_getinfo, "curl_easy_getinfo", error) && lib.bind(c.easy_strerror, "curl_easy_strerror", error) &&
        lib.bind(c.easy_escape, "curl_easy_escape", error) && lib.bind(c.free, "curl_free", error) &&
        lib.bind(c.multi_init, "curl_multi_init", error) && lib.bind(c.multi_cleanup, "curl_multi_cleanup", error) &&
        lib.bind(c.multi_add_handle, "curl_multi_add_handle", error) &&
        lib.bind(c.multi_remove_handle, "curl_multi_remove_handle", error) &&
        lib.bind(c.multi_perform, "curl_multi_perform", error) && lib.bind(c.multi_info_read, "curl_multi_info_read", error) &&
        lib.bind(c.multi_poll, "curl_multi_poll", error) && lib.bind(c.multi_wakeup, "curl_multi_wakeup", error);
    if (!bound) return false;
    // Once per process, before any transfer: loadLibraryOnce binds each list of names once.
    if (CURLcode rc = c.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        // easy_strerror can be called here because the binding above has already succeeded.
        error = lib.name() + ": curl_global_init failed: " + c.easy_strerror(rc);
        return false;
    }
    return true;
}

}  // namespace

const std::vector<std::string>& defaultCurlLibraryNames() {
    // Built on first use and kept until the process ends, so the returned reference stays valid.
    // The order is the order of trying.
    static const std::vector<std::string> names{"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"};
    return names;
}

const CurlLibrary* loadCurlLibrary(const std::vector<std::string>& names, std::string& error) {
    return loadLibraryOnce<CurlLibrary>(names, &bindCurl, error);
}

}  // namespace platform
