#pragma once
// An HTTP server inside the test process on 127.0.0.1 (a free port), for tests that talk to a
// real socket. Handlers run on the server's threads; `hang(path)` makes a path that never answers
// until the server is torn down.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class LocalServer {
public:
    explicit LocalServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {
        // One request per connection: an idle keep-alive connection would hold the server's
        // shutdown for its whole keep-alive time-out.
        server_->set_keep_alive_max_count(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() before the accept loop runs would be lost and the loop would never end
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LocalServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        released_cv_.notify_all();
        server_->stop();
        thread_.join();
    }

    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    httplib::Server& server() { return *server_; }
    int port() const { return port_; }
    std::string url(const std::string& path = "", const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    /// GET and POST of `path` wait, without answering, until the server is destroyed.
    void hang(const std::string& path) {
        auto wait = [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_cv_.wait(lock, [this] { return released_; });
            res.status = 503;
        };
        server_->Get(path, wait);
        server_->Post(path, wait);
    }

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
};

}  // namespace testing_support
