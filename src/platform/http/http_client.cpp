/*
 * Gives every request an id and carries its result from the transport's thread back to the main
 * thread. send() files the request in inFlight_, then refuses it, parks it in waiting_ until
 * setTransport(), or starts it. Results and local failures alike go into the inbox, which
 * beginFrame() empties into deliver(). A request refused at once therefore still completes in a
 * later beginFrame(), never inside send().
 */
#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/http.h"
#include "platform/log.h"

namespace platform {

/// Results handed over by the transport's thread, picked up by the main thread.
struct HttpClient::Inbox {
    // Guards results, which the transport's callback fills while beginFrame() takes from it.
    std::mutex mutex;
    std::deque<std::pair<uint64_t, HttpResult>> results;

    void push(uint64_t id, HttpResult r) {
        std::lock_guard lock(mutex);
        results.emplace_back(id, std::move(r));
    }
};

namespace {

HttpResult transportFailure(std::string why) {
    HttpResult r;
    r.isNetworkError = true;
    r.error = std::move(why);
    return r;
}

const char* methodName(HttpMethod m) { return m == HttpMethod::Get ? "GET" : "POST"; }

}  // namespace

HttpClient::HttpClient() : HttpClient(nullptr) {}

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport)
    : inbox_(std::make_shared<Inbox>()), transport_(std::move(transport)) {}

// In this mode requests sent before setTransport() wait in waiting_ instead of failing for lack of
// a transport.
HttpClient::HttpClient(AwaitTransport) : HttpClient(nullptr) { awaiting_ = true; }

HttpClient::~HttpClient() {
    transport_.reset();  // joins the worker; cancelled transfers land in the inbox, unread
}

bool HttpClient::isAllowedUrl(std::string_view url) {
    auto startsWith = [&](std::string_view p) {
        if (url.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    size_t rest = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (rest == 0 || url.size() == rest) return false;
    // Spaces and control characters are refused anywhere in the address. The unsigned cast lets
    // bytes from 0x80 up pass; as a signed char they would be negative and count as control
    // characters.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, std::chrono::milliseconds timeout) {
    return send(HttpRequestSpec{HttpMethod::Get, std::move(url), {}, timeout});
}

std::shared_ptr<HttpRequest> HttpClient::postForm(std::string url, std::vector<FormField> form,
                                                  std::chrono::milliseconds timeout) {
    return send(HttpRequestSpec{HttpMethod::Post, std::move(url), std::move(form), timeout});
}

std::shared_ptr<HttpRequest> HttpClient::send(HttpRequestSpec params) {
    auto request = std::make_shared<HttpRequest>(std::move(params));
    const uint64_t id = nextId_++;
    inFlight_.emplace(id, request);
    // Read from the request, since params has been moved into it.
    const HttpRequestSpec& s = request->params();
    if (!isAllowedUrl(s.url)) inbox_->push(id, transportFailure("refused address \"" + s.url + "\": only http and https are used"));
    else if (awaiting_) waiting_.push_back(id);
    else start(id, s);
    return request;
}

// The callback holds its own share of the inbox and not the client, so a late result always has a
// place to land.
void HttpClient::start(uint64_t id, const HttpRequestSpec& params) {
    if (!transport_) inbox_->push(id, transportFailure("this build has no network transport"));
    else transport_->start(params, [inbox = inbox_, id](HttpResult r) { inbox->push(id, std::move(r)); });
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    transport_ = std::move(transport);  // an earlier one is joined here, its transfers cancelled
    awaiting_ = false;
    // The list is emptied before any request starts. If the new transport is null, each waiting
    // request gets the "no network transport" failure through the inbox.
    for (uint64_t id : std::exchange(waiting_, {}))
        if (auto it = inFlight_.find(id); it != inFlight_.end()) start(id, it->second->params());
}

void HttpClient::beginFrame(Engine&) {
    std::deque<std::pair<uint64_t, HttpResult>> ready;
    {
        // Swapping keeps the lock short: deliver() runs without it, and a result pushed meanwhile
        // waits for the next frame.
        std::lock_guard lock(inbox_->mutex);
        ready.swap(inbox_->results);
    }
    for (auto& [id, result] : ready) deliver(id, std::move(result));
}

void HttpClient::deliver(uint64_t id, HttpResult result) {
    auto it = inFlight_.find(id);
    // The entry is erased on first delivery, so a second result for the same id is dropped here.
    if (it == inFlight_.end()) return;
    // Taken out before the erase, so the request and the reference s below stay valid even if the
    // caller has let go of it.
    std::shared_ptr<HttpRequest> request = std::move(it->second);
    inFlight_.erase(it);
    const HttpRequestSpec& s = request->params();
    if (result.isNetworkError)
        logWarning("Http", std::string(methodName(s.method)) + " " + s.url + " failed: " + result.error);
    else if (result.isHttpError)
        logWarning("Http", std::string(methodName(s.method)) + " " + s.url + " answered " + std::to_string(result.status));
    // Moved only after logging, which still reads the error and status, and stored before done_ is
    // set.
    request->result_ = std::move(result);
    request->done_ = true;
}

HttpClient& http() { return Engine::current().ensureService<HttpClient>(); }

}  // namespace platform
