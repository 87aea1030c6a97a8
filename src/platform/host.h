#pragma once
// The bridge to the publisher's host (the Android activity, or a simulation on the desktop).
//
// Game to host: call(method) runs a method of the host by name, with no arguments and no result.
// A call that fails (no host, no such method, an error inside the host) throws HostCallError once
// every handle it took is released; the engine's boundary around the calling operation logs it,
// so that operation's remaining steps do not run and the game goes on.
//
// Host to game: post() queues a message (object name, operation name, one string) from any thread;
// at the start of the next frame it is delivered on the main thread to the active object of that
// name, by operation name through reflection (operations without a parameter ignore the text).
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace platform {

struct HostCallError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct HostMessage {
    std::string object;     ///< "AndroidObj"
    std::string operation;  ///< "GameVideoCallBack"
    std::string argument;
};

class HostBridge : public EngineService {
public:
    using CallListener = std::function<void(const std::string& method, bool failed)>;
    using MessageListener = std::function<void(const HostMessage& message)>;

    /// Calls the host method; throws HostCallError when it fails. Main thread only.
    void call(std::string_view method);
    /// Queues a message for the main thread. Safe from any thread.
    void post(HostMessage message);

    /// Told of every call (after it returned or failed) and every message (before delivery).
    void setCallListener(CallListener listener) { callListener_ = std::move(listener); }
    void setMessageListener(MessageListener listener) { messageListener_ = std::move(listener); }

    /// Delivers the queued messages.
    void beginFrame(Engine& engine) override;

protected:
    /// Makes the call. Throws HostCallError (with what went wrong) when it fails.
    virtual void invoke(const std::string& method) = 0;

private:
    std::mutex mutex_;
    std::vector<HostMessage> queue_;
    CallListener callListener_;
    MessageListener messageListener_;
};

/// Makes `bridge` the engine's host (replacing an earlier one).
HostBridge& installHost(Engine& engine, std::unique_ptr<HostBridge> bridge);
/// The current engine's host; a DesktopHost with its default behaviour when none was installed.
HostBridge& hostBridge();

}  // namespace platform
