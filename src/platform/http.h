#pragma once
// HTTP client: GET and form POST run off the main thread; each result reaches its request on the
// main thread at the start of a frame, so a routine can wait for it:
//
//   auto request = platform::http().get(url, std::chrono::seconds(2));
//   co_await platform::waitFor(request);
//   const platform::HttpResult& r = request->result();
//   if (r.ok()) use(r.text);
//
// Every transport keeps the same safe limits: TLS certificates verified, http and https only (for
// redirects too), at most kMaxRedirects redirects, at most kMaxResponseBytes of body (a longer one
// fails as a transport error, so that an endless answer cannot exhaust memory), and a time-out only
// where the caller asks for one.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/async.h"
#include "platform/engine.h"

namespace platform {

struct FormField {
    std::string name;
    std::string value;
};

enum class HttpMethod { Get, Post };

struct HttpRequestSpec {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<FormField> form;           ///< POST body, application/x-www-form-urlencoded, every name and value escaped, in this order
    std::chrono::milliseconds timeout{0};  ///< whole transfer, connecting included; 0: none
};

struct HttpResult {
    long status = 0;              ///< HTTP status of the last response; 0 when none came
    bool isHttpError = false;     ///< a response came with status 400 or above
    bool isNetworkError = false;  ///< no usable response: connection, TLS, time-out, size cap, refused address
    std::string error;            ///< what failed, for the log; empty on success
    std::string text;             ///< the body (an error page too); empty after a transport failure

    bool ok() const { return !isHttpError && !isNetworkError; }
};

/// One request in flight. Done (on the main thread) once its result has been delivered.
class HttpRequest : public AsyncOperation {
public:
    explicit HttpRequest(HttpRequestSpec params) : params_(std::move(params)) {}
    bool isDone() const override { return done_; }
    const HttpRequestSpec& params() const { return params_; }
    /// The outcome; empty (all zero) until done.
    const HttpResult& result() const { return result_; }

private:
    friend class HttpClient;
    HttpRequestSpec params_;
    HttpResult result_;
    bool done_ = false;
};

/// The machinery that moves the bytes (libcurl on a worker thread; a scripted double in tests).
class HttpTransport {
public:
    using Completion = std::function<void(HttpResult)>;
    virtual ~HttpTransport() = default;
    /// Starts a transfer of a request the client has already checked (http/https address).
    /// `done` is called exactly once, from any thread, at the latest from the destructor (with a
    /// transport error "cancelled").
    virtual void start(const HttpRequestSpec& params, Completion done) = 0;
};

class HttpClient : public EngineService {
public:
    static constexpr int kMaxRedirects = 3;
    static constexpr size_t kMaxResponseBytes = 64 * 1024;

    /// No transport: every request fails as a transport error (a build without networking).
    HttpClient();
    explicit HttpClient(std::unique_ptr<HttpTransport> transport);
    /// Requests wait, unsent, until setTransport() gives the client its transport: the game opens
    /// its network library after the first frame.
    struct AwaitTransport {};
    explicit HttpClient(AwaitTransport);
    ~HttpClient() override;

    std::shared_ptr<HttpRequest> get(std::string url, std::chrono::milliseconds timeout = {});
    std::shared_ptr<HttpRequest> postForm(std::string url, std::vector<FormField> form,
                                          std::chrono::milliseconds timeout = {});
    /// Any address but an absolute http or https one without spaces or control characters fails at
    /// once (delivered like every result, at the start of the next frame).
    std::shared_ptr<HttpRequest> send(HttpRequestSpec params);

    /// Sends what waited, and everything from now on, through `transport` (nullptr: every request
    /// fails as a transport error from now on, those that waited too).
    void setTransport(std::unique_ptr<HttpTransport> transport);

    /// Delivers the results that finished since the last frame.
    void beginFrame(Engine&) override;
    /// Requests not yet delivered.
    size_t pending() const { return inFlight_.size(); }

    /// True for an absolute http:// or https:// address without spaces or control characters.
    static bool isAllowedUrl(std::string_view url);

private:
    struct Inbox;
    void deliver(uint64_t id, HttpResult result);
    void start(uint64_t id, const HttpRequestSpec& params);

    std::shared_ptr<Inbox> inbox_;
    std::unordered_map<uint64_t, std::shared_ptr<HttpRequest>> inFlight_;
    uint64_t nextId_ = 1;
    bool awaiting_ = false;           ///< no transport yet: requests wait in `waiting_`
    std::vector<uint64_t> waiting_;  ///< in the order they were made
    std::unique_ptr<HttpTransport> transport_;  ///< last member: destroyed (and joined) first
};

/// The current engine's HTTP client (one without a transport when the game installed none).
HttpClient& http();

}  // namespace platform
