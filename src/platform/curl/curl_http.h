#pragma once
// The libcurl transport of the HTTP client: one worker thread drives every transfer at once
// through a curl multi handle, so a request that hangs never holds back the others. This header
// has no curl in it: the library is opened at run time (platform/curl/curl_library.h).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"

namespace platform {

/// The names libcurl goes by: Debian's OpenSSL build, its GnuTLS build, a plain one (Android).
const std::vector<std::string>& defaultCurlLibraryNames();

struct CurlOptions {
    size_t maxResponseBytes = HttpClient::kMaxResponseBytes;  ///< bytes of body at most
    int maxRedirects = HttpClient::kMaxRedirects;              ///< redirects followed at most
    std::string caFile;  ///< extra certificate authority bundle to trust (tests); empty: the system's
    /// libcurl's file names, tried in order (defaultCurlLibraryNames(): libcurl.so.4, ...).
    std::vector<std::string> libraries = defaultCurlLibraryNames();
};

/// A transport on libcurl. Its worker thread opens the library (curl_global_init once per
/// process); requests started before that wait for it. Where the library cannot be loaded every
/// request fails as a transport error naming it, ending in "running offline".
std::unique_ptr<HttpTransport> makeCurlTransport(CurlOptions options = {});

/// Installs an HTTP client on libcurl as the engine's HTTP service (replacing an earlier one).
HttpClient& installCurlHttp(Engine& engine, CurlOptions options = {});

}  // namespace platform
