#pragma once
// Small driving scenes: a fresh engine, flat ground, a bus with the kit's default 12 m setup.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/vehicle.h"

namespace bustest {

using namespace platform;

class BusScene : public ::testing::Test {
protected:
    void SetUp() override { registerVehicleTypes(); }

    /// One physics step per frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(Clock::kFixedDeltaTime);
    }
    void seconds(float s) { steps(static_cast<int>(std::lround(s / Clock::kFixedDeltaTime))); }
    /// Holds these controls (scripted input) for `s` seconds.
    void drive(VehicleControls c, float s) {
        Input::get().setVehicleControls(c);
        seconds(s);
    }

    /// Flat static ground, its top at y = 0.
    GameObject& ground(float size = 600.f) {
        GameObject& g = engine.createObject("Ground");
        g.transform().setPosition({0, -0.5f, 0});
        auto* b = g.addComponent<BoxCollider>();
        b->size = {size, 1, size};
        b->refresh();
        return g;
    }
    GameObject& block(const std::string& name, Vec3 centre, Vec3 size) {
        GameObject& g = engine.createObject(name);
        g.transform().setPosition(centre);
        auto* b = g.addComponent<BoxCollider>();
        b->size = size;
        b->refresh();
        return g;
    }
    /// A bus standing at `position` facing `yawDeg`, settled on its springs.
    VehicleController& bus(Vec3 position = {}, float yawDeg = 0, bool settle = true) {
        GameObject& o = engine.createObject("Bus");
        o.setTag("Player");
        o.transform().setPositionAndRotation(position, Quat::euler(0, yawDeg, 0));
        auto* v = o.addComponent<VehicleController>();
        if (settle) drive({0, 0, 0, 1}, 2.f);
        return *v;
    }
    static float yawOf(const Transform& t) {
        Vec3 f = t.forward();
        return std::atan2(f.x, f.z) * kRad2Deg;
    }

    Engine engine;
};

}  // namespace bustest
