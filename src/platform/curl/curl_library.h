#pragma once
// libcurl, opened when the first transport is made rather than at process start (it brings some
// twenty libraries of its own: TLS, HTTP/2, SSH, LDAP, Kerberos). The functions the transport
// calls, bound once per process.
#include <curl/curl.h>

#include <string>
#include <vector>

namespace platform {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_escape) easy_escape = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
};

/// libcurl from the first of `names` that loads, with curl_global_init done; the same table for
/// every later call with the same names. nullptr, with `error` naming the library and what is
/// missing, when none loads or one lacks a function. Safe from any thread.
const CurlLibrary* loadCurlLibrary(const std::vector<std::string>& names, std::string& error);

}  // namespace platform
