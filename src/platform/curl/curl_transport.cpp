#include <curl/curl.h>

#include <cassert>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/curl/curl_http.h"
#include "platform/log.h"

namespace platform {
namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) logError("Http", std::string("curl_global_init failed: ") + curl_easy_strerror(rc));
    });
}

/// One transfer: the request, its buffers and the easy handle that carries it.
struct Transfer {
    HttpRequestSpec params;
    HttpTransport::Completion done;
    CURL* easy = nullptr;
    std::string postBody;
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

/// Escapes every name and value of the form (curl_easy_escape: all but A-Z a-z 0-9 - . _ ~).
std::string encodeForm(CURL* easy, const std::vector<FormField>& form) {
    std::string out;
    auto append = [&](const std::string& s) {
        char* e = curl_easy_escape(easy, s.data(), static_cast<int>(s.size()));
        if (e) {
            out += e;
            curl_free(e);
        }
    };
    for (size_t i = 0; i < form.size(); ++i) {
        if (i) out += '&';
        append(form[i].name);
        out += '=';
        append(form[i].value);
    }
    return out;
}

class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(CurlOptions options) : options_(std::move(options)) {
        initCurlOnce();
        multi_ = curl_multi_init();
        assert(multi_);
        worker_ = std::thread([this] { run(); });
    }

    ~CurlTransport() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        worker_.join();
        for (auto& t : queued_) t->done(cancelled());
        curl_multi_cleanup(multi_);
    }

    void start(const HttpRequestSpec& params, Completion done) override {
        auto t = std::make_unique<Transfer>();
        t->params = params;
        t->done = std::move(done);
        t->cap = options_.maxResponseBytes;
        {
            std::lock_guard lock(mutex_);
            queued_.push_back(std::move(t));
        }
        curl_multi_wakeup(multi_);
    }

private:
    static HttpResult cancelled() {
        HttpResult r;
        r.isNetworkError = true;
        r.error = "cancelled";
        return r;
    }

    /// Sets up the easy handle; false (and the transfer completed) when curl refuses an option.
    bool configure(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        bool ok = true;
        auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
        set(curl_easy_setopt(e, CURLOPT_URL, t.params.url.c_str()));
        set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
        set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
        set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
        set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects)));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        if (!options_.caFile.empty()) set(curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str()));
        set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxResponseBytes)));
        set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &writeBody));
        set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
        set(curl_easy_setopt(e, CURLOPT_USERAGENT, "busgame/" BUSGAME_VERSION));
        if (t.params.timeout.count() > 0) {
            const long ms = static_cast<long>(t.params.timeout.count());
            set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms));
            set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms));
        }
        if (t.params.method == HttpMethod::Post) {
            t.postBody = encodeForm(e, t.params.form);
            set(curl_easy_setopt(e, CURLOPT_POST, 1L));
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str()));
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size())));
        }
        return ok;
    }

    HttpResult outcome(Transfer& t, CURLcode rc) const {
        HttpResult r;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (rc == CURLE_OK) {
            r.isHttpError = r.status >= 400;
            r.text = std::move(t.body);
            return r;
        }
        r.isNetworkError = true;
        if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
            r.error = "the answer is larger than " + std::to_string(options_.maxResponseBytes) + " bytes";
        else
            r.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(rc));
        return r;
    }

    void run() {
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> incoming;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                incoming.swap(queued_);
            }
            for (auto& t : incoming) {
                if (!configure(*t) || curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
                    HttpResult r;
                    r.isNetworkError = true;
                    r.error = "the transfer could not be set up";
                    t->done(std::move(r));
                    continue;
                }
                active.push_back(std::move(t));
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                CURL* easy = m->easy_handle;
                CURLcode rc = m->data.result;
                curl_multi_remove_handle(multi_, easy);
                for (auto it = active.begin(); it != active.end(); ++it) {
                    if ((*it)->easy != easy) continue;
                    (*it)->done(outcome(**it, rc));
                    active.erase(it);
                    break;
                }
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& t : active) {
            curl_multi_remove_handle(multi_, t->easy);
            t->done(cancelled());
        }
    }

    CurlOptions options_;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    bool stopping_ = false;
    std::deque<std::unique_ptr<Transfer>> queued_;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpTransport> makeCurlTransport(CurlOptions options) {
    return std::make_unique<CurlTransport>(std::move(options));
}

HttpClient& installCurlHttp(Engine& engine, CurlOptions options) {
    return engine.addService(std::make_unique<HttpClient>(makeCurlTransport(std::move(options))));
}

}  // namespace platform
