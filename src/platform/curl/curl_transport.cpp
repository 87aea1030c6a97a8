// The worker thread opens libcurl itself, so that neither the process start nor the frame that
// makes the transport waits for it; requests started meanwhile queue up. Where the library cannot
// be had, every request fails as a transport error that names it: the game runs offline.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/curl/curl_http.h"
#include "platform/curl/curl_library.h"

namespace platform {
namespace {

/// One transfer: the request, its buffers and the easy handle that carries it.
struct Transfer {
    HttpRequestSpec params;
    HttpTransport::Completion done;
    CURL* easy = nullptr;
    // curl keeps only a pointer to the POST data, so the encoded form has to live here until the
    // transfer is over.
    std::string postBody;
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    // Starts empty so that outcome() can tell whether curl wrote a message of its own. curl writes
    // through this pointer, so the buffer must last as long as the handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const CurlLibrary* curl = nullptr;  ///< set with `easy`

    ~Transfer() {
        // A handle that joined the multi handle must have been removed from it by now; run() does
        // so before it drops a transfer. Transfers that were never configured have no handle.
        if (easy) curl->easy_cleanup(easy);
    }
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Counts the bytes actually delivered, which also covers answers that announce no length. With
    // a cap of 10, 8 bytes held and 4 arriving make 12, and the piece is refused whole.
    if (t->body.size() + n > t->cap) {
        t->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

/// Escapes every name and value of the form (curl_easy_escape: all but A-Z a-z 0-9 - . _ ~).
std::string encodeForm(const CurlLibrary& curl, CURL* easy, const std::vector<FormField>& form) {
    std::string out;
    auto append = [&](const std::string& s) {
        // A length of 0 makes curl measure the text with strlen, which for an empty string gives 0
        // again. A field "a b" with value "c&d" comes out as a%20b=c%26d.
        char* e = curl.easy_escape(easy, s.data(), static_cast<int>(s.size()));
        if (e) {
            out += e;
            curl.free(e);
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
        // Started in the body, once all members exist, because run() uses the mutex and the queue
        // at once.
        worker_ = std::thread([this] { run(); });
    }

    ~CurlTransport() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // The worker may sleep in either of two places: multi_wakeup ends curl's poll, wake_
            // ends the wait in failAll(). While it is still loading libcurl multi_ is null, and it
            // finds stopping_ set at its first check.
            if (multi_) curl_->multi_wakeup(multi_);
        }
        wake_.notify_all();
        worker_.join();
        // After the join no worker is left to answer these, so they complete on the destroying
        // thread. The multi handle goes last, when run() has already detached the active
        // transfers.
        for (auto& t : queued_) t->done(cancelled());
        if (multi_) curl_->multi_cleanup(multi_);
    }

    void start(const HttpRequestSpec& params, Completion done) override {
        auto t = std::make_unique<Transfer>();
        t->params = params;
        t->done = std::move(done);
        t->cap = options_.maxResponseBytes;
        {
            std::lock_guard lock(mutex_);
            queued_.push_back(std::move(t));
            // A wakeup sent before the worker reaches its poll is remembered by curl and ends the
            // next poll at once, so a request queued just then does not wait out the timeout.
            if (multi_) curl_->multi_wakeup(multi_);
        }
        wake_.notify_all();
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
        t.curl = curl_;
        t.easy = curl_->easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        bool ok = true;
        // Later options are still set after a refusal, but a single one is enough to make
        // configure() return false.
        auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
        // Each value as curl's variadic setter takes it: long, curl_off_t, a pointer.
        auto option = [&](CURLoption o, auto value) { return curl_->easy_setopt(e, o, value); };
        set(option(CURLOPT_URL, t.params.url.c_str()));
        set(option(CURLOPT_PRIVATE, &t));
        set(option(CURLOPT_ERRORBUFFER, t.errorBuffer));
        set(option(CURLOPT_NOSIGNAL, 1L));
        set(option(CURLOPT_PROTOCOLS_STR, "http,https"));
        set(option(CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        set(option(CURLOPT_FOLLOWLOCATION, 1L));
        set(option(CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects)));
        set(option(CURLOPT_SSL_VERIFYPEER, 1L));
        set(option(CURLOPT_SSL_VERIFYHOST, 2L));
        if (!options_.caFile.empty()) set(option(CURLOPT_CAINFO, options_.caFile.c_str()));
        set(option(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxResponseBytes)));
        set(option(CURLOPT_WRITEFUNCTION, &writeBody));
        set(option(CURLOPT_WRITEDATA, &t));
        set(option(CURLOPT_USERAGENT, "busgame/" BUSGAME_VERSION));
        // A timeout of zero or less leaves curl's defaults in place. Otherwise the same limit
        // covers the connection phase and the transfer as a whole.
        if (t.params.timeout.count() > 0) {
            const long ms = static_cast<long>(t.params.timeout.count());
            set(option(CURLOPT_TIMEOUT_MS, ms));
            set(option(CURLOPT_CONNECTTIMEOUT_MS, ms));
        }
        if (t.params.method == HttpMethod::Post) {
            t.postBody = encodeForm(*curl_, e, t.params.form);
            set(option(CURLOPT_POST, 1L));
            set(option(CURLOPT_POSTFIELDS, t.postBody.c_str()));
            set(option(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size())));
        }
        return ok;
    }

    // A finished exchange with status 404 is an HTTP error and keeps its text; a broken connection
    // is a network error without text. The body is moved out, so call this once per transfer.
    HttpResult outcome(Transfer& t, CURLcode rc) const {
        HttpResult r;
        curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (rc == CURLE_OK) {
            r.isHttpError = r.status >= 400;
            r.text = std::move(t.body);
            return r;
        }
        r.isNetworkError = true;
        // When writeBody() refuses data curl reports just a write error, so the flag is needed to
        // give the real reason. The other code comes from a size announced beyond the limit.
        if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
            r.error = "the answer is larger than " + std::to_string(options_.maxResponseBytes) + " bytes";
        else
            r.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_->easy_strerror(rc));
        return r;
    }

    /// Without the library: fails each request with why, until the transport goes.
    void failAll(const std::string& why) {
        std::unique_lock lock(mutex_);
        for (;;) {
            while (!queued_.empty()) {
                auto t = std::move(queued_.front());
                queued_.pop_front();
                HttpResult r;
                r.isNetworkError = true;
                r.error = why + ": running offline";
                t->done(std::move(r));
            }
            // Tested after the queue is drained, so requests already waiting get the offline error
            // and not "cancelled". The loop goes on until then because later requests need an
            // answer too.
            if (stopping_) return;
            wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        }
    }

    void run() {
        std::string error;
        // Loaded without holding the mutex, so start() can queue requests in the meantime.
        const CurlLibrary* curl = loadCurlLibrary(options_.libraries, error);
        CURLM* multi = curl ? curl->multi_init() : nullptr;
        if (curl && !multi) error = "curl_multi_init failed";
        if (!multi) return failAll(error);
        {
            // Both pointers are published under one lock, because start() and the destructor test
            // multi_ and then call through curl_. The worker is the only writer and reads them
            // without the lock afterwards.
            std::lock_guard lock(mutex_);
            curl_ = curl;
            multi_ = multi;
        }
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> incoming;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                // Taking the whole queue in one swap keeps the lock short: setup, transfers and
                // completions in this loop run without it, so a completion here may call start().
                incoming.swap(queued_);
            }
            for (auto& t : incoming) {
                if (!configure(*t) || curl_->multi_add_handle(multi_, t->easy) != CURLM_OK) {
                    HttpResult r;
                    r.isNetworkError = true;
                    r.error = "the transfer could not be set up";
                    t->done(std::move(r));
                    continue;
                }
                // Moving the unique_ptr leaves the Transfer at its address, which curl already
                // holds for the write callback and the error buffer.
                active.push_back(std::move(t));
            }
            int running = 0;
            curl_->multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* m = curl_->multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                // Copied out first, since removing the handle invalidates the message m points to.
                CURL* easy = m->easy_handle;
                CURLcode rc = m->data.result;
                curl_->multi_remove_handle(multi_, easy);
                for (auto it = active.begin(); it != active.end(); ++it) {
                    if ((*it)->easy != easy) continue;
                    (*it)->done(outcome(**it, rc));
                    // Destroys the transfer and its easy handle and invalidates the iterator, so
                    // the loop has to end here.
                    active.erase(it);
                    break;
                }
            }
            // Sleeps until a socket is ready, a wakeup arrives, one of curl's own timers is due or
            // a second has passed, so an idle worker does not spin.
            curl_->multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Reached once stopping_ is seen. Each handle leaves the multi handle before its transfer
        // is destroyed, and requests still in queued_ are left to the destructor.
        for (auto& t : active) {
            curl_->multi_remove_handle(multi_, t->easy);
            t->done(cancelled());
        }
    }

    CurlOptions options_;
    const CurlLibrary* curl_ = nullptr;  ///< with multi_, set once by the worker when libcurl is open
    CURLM* multi_ = nullptr;
    // Guards stopping_, queued_ and the publishing of curl_ and multi_.
    std::mutex mutex_;
    std::condition_variable wake_;  ///< for the worker while it has no libcurl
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
