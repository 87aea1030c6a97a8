#pragma once
// The libcurl transport of the HTTP client: one worker thread drives every transfer at once
// through a curl multi handle, so a request that hangs never holds back the others.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/http.h"

namespace platform {

struct CurlOptions {
    size_t maxResponseBytes = HttpClient::kMaxResponseBytes;  ///< bytes of body at most
    int maxRedirects = HttpClient::kMaxRedirects;              ///< redirects followed at most
    std::string caFile;  ///< extra certificate authority bundle to trust (tests); empty: the system's
};

/// A transport on libcurl. Calls curl_global_init once per process, on first use.
std::unique_ptr<HttpTransport> makeCurlTransport(CurlOptions options = {});

/// Installs an HTTP client on libcurl as the engine's HTTP service (replacing an earlier one).
HttpClient& installCurlHttp(Engine& engine, CurlOptions options = {});

}  // namespace platform
