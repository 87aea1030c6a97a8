#pragma once
// An engine with the publisher types, a simulated host that records calls, and the bridge.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/host/desktop_host.h"
#include "platform/log.h"
#include "publisher/AdManager.h"
#include "publisher/publisher_types.h"

namespace testing_support {

class BridgeFixture : public ::testing::Test {
protected:
    BridgeFixture() { publisher::registerPublisherTypes(); }

    /// Installs a simulated host; by default it never reports a video by itself (tests send the messages).
    platform::DesktopHost& host(double videoSeconds = -1, std::vector<std::string> failing = {},
                                std::optional<std::string> blackAnswer = std::nullopt) {
        platform::DesktopHostConfig config;
        config.videoSeconds = videoSeconds;
        config.failing = std::move(failing);
        config.blackAnswer = std::move(blackAnswer);
        auto h = std::make_unique<platform::DesktopHost>(std::move(config));
        host_ = h.get();
        platform::installHost(engine, std::move(h));
        return *host_;
    }
    platform::DesktopHost& installedHost() {
        if (!host_) host();
        return *host_;
    }
    /// A message from the host, delivered at the next frame as the host's would be.
    void message(const std::string& operation, const std::string& arg = "") {
        installedHost().post({"AndroidObj", operation, arg});
        engine.frame(1.f / 60.f);
    }

    platform::LogCapture logs;
    platform::Engine engine;

private:
    platform::DesktopHost* host_ = nullptr;
};

}  // namespace testing_support
