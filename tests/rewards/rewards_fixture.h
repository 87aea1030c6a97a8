#pragma once
// An engine with the UI, publisher, mission, garage and reward types, a simulated host that
// records its calls and reports no video by itself, and a fixed local clock.
#include <gtest/gtest.h>

#include <string>

#include "data/Database.h"
#include "garage/garage_types.h"
#include "mission/mission_types.h"
#include "platform/engine.h"
#include "platform/host.h"
#include "platform/host/desktop_host.h"
#include "platform/localtime.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "publisher/publisher_types.h"
#include "rewards/rewards_types.h"
#include "support/scene_json.h"

namespace rewardtest {

using platform::Json;
using testing_support::comp;
using testing_support::node;

/// 2026-12-22, a Tuesday, 09:30 local time.
inline int64_t dayTicks(int dayOffset, int hour = 9, int minute = 30) {
    return platform::ticksFromDate({2026, 12, 22, hour, minute, 0}) + dayOffset * platform::kTicksPerDay;
}

class RewardsFixture : public ::testing::Test {
protected:
    RewardsFixture() {
        platform::registerUiTypes();
        publisher::registerPublisherTypes();
        mission::registerMissionTypes();
        garage::registerGarageTypes();
        rewards::registerRewardTypes();
        platform::DesktopHostConfig config;
        config.videoSeconds = -1;
        config.cards = false;
        auto h = std::make_unique<platform::DesktopHost>(config);
        host = h.get();
        platform::installHost(engine, std::move(h));
        engine.localClock().setFixed(dayTicks(0));
    }

    /// Loads `objects` as a scene and runs one frame, so that every component started.
    bool play(const Json& objects, const std::string& name = "0-MENU") {
        if (!engine.loadSceneFromJson({{"objects", objects}}, name, "rewards-test.json")) return false;
        engine.frame(1.f / 60.f);
        return true;
    }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    /// Runs frames of `dt` until `seconds` of unscaled time have passed.
    void seconds(double s, float dt = 1.f / 60.f) {
        const double end = engine.clock().unscaledTime + s - 1e-9;
        while (engine.clock().unscaledTime < end) engine.frame(dt);
    }
    platform::GameObject& at(const std::string& path) {
        platform::GameObject* o = engine.findPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o ? *o : engine.createObject("missing " + path);
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) ADD_FAILURE() << path << " has no such component";
        return *c;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    Database& db() { return Database::Instance(); }

    platform::LogCapture logs;
    platform::Engine engine;
    platform::DesktopHost* host = nullptr;
};

}  // namespace rewardtest
