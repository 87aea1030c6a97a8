/*
 * Carries calls out to the host and messages back in. Posted messages wait in a queue guarded by
 * the mutex until the main thread empties it at a frame start.
 */
#include "platform/host.h"

#include "platform/host/desktop_host.h"
#include "platform/log.h"

namespace platform {

void HostBridge::call(std::string_view method) {
    const std::string name(method);
    try {
        invoke(name);
    } catch (...) {
        // The listener hears of the failure first, then the same exception goes on to the caller.
        if (callListener_) callListener_(name, true);
        throw;
    }
    if (callListener_) callListener_(name, false);
}

void HostBridge::post(HostMessage message) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(message));
}

void HostBridge::beginFrame(Engine& engine) {
    std::vector<HostMessage> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue frees the lock before delivery: an operation may post again
        // without deadlock, and that message waits for the next frame.
        batch.swap(queue_);
    }
    for (const HostMessage& m : batch) {
        if (messageListener_) messageListener_(m);
        // Looked up for each message, since an earlier one may have changed which objects are
        // active.
        GameObject* target = engine.find(m.object);
        if (!target) {
            logWarning("Host", "message " + m.operation + " dropped: no active object \"" + m.object + "\"");
        } else if (!target->sendMessage(m.operation, Arg(m.argument))) {
            logWarning("Host", "message " + m.operation + " dropped: \"" + m.object + "\" has no such operation");
        }
    }
}

HostBridge& installHost(Engine& engine, std::unique_ptr<HostBridge> bridge) {
    return engine.addService<HostBridge>(std::move(bridge));
}

HostBridge& hostBridge() {
    Engine& engine = Engine::current();
    if (auto* bridge = engine.service<HostBridge>()) return *bridge;
    return installHost(engine, std::make_unique<DesktopHost>());
}

}  // namespace platform
