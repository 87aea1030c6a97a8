// The engine's hum follows the bus: idle when standing, higher and louder with the revs, silent
// when the engine or the controller stops.
#include <gtest/gtest.h>

#include <limits>

#include "bus_kit.h"
#include "platform/audio.h"
#include "platform/engine_sound.h"

namespace bustest {
namespace {

class Hum : public BusScene {
protected:
    void SetUp() override {
        BusScene::SetUp();
        registerAudioTypes();
        auto silent = std::make_unique<SilentAudio>();
        speaker = silent.get();
        engine.addService(std::make_unique<AudioService>(std::move(silent)));
        ground();
        vehicle = &bus();
        GameObject& o = engine.createObject("Engine", &vehicle->gameObject());
        source = o.addComponent<AudioSource>();
        source->clip = "engine";
        hum = o.addComponent<EngineSound>();
    }
    /// The backend's voice of the hum, or nullptr when it is silent.
    const SilentAudio::Voice* voice() const {
        for (const auto& [id, v] : speaker->voices())
            if (v.clip == "engine") return &v;
        return nullptr;
    }

    SilentAudio* speaker = nullptr;
    VehicleController* vehicle = nullptr;
    AudioSource* source = nullptr;
    EngineSound* hum = nullptr;
};

TEST_F(Hum, IdlesStandingRisesWithTheRevsAndStopsWithTheEngine) {
    seconds(1);
    ASSERT_NE(voice(), nullptr);
    EXPECT_TRUE(voice()->loop);
    EXPECT_NEAR(voice()->pitch, hum->idlePitch, 0.02f);
    EXPECT_NEAR(voice()->volume, hum->idleVolume, 0.02f);

    drive({1, 0, 0, 0}, 1.5f);  // pulling away in first gear
    ASSERT_GT(vehicle->forwardSpeed(), 1.f);
    const float revving = voice()->pitch;
    EXPECT_GT(revving, hum->idlePitch + 0.3f * (hum->maxPitch - hum->idlePitch));
    EXPECT_LE(revving, hum->maxPitch);
    EXPECT_GT(voice()->volume, hum->idleVolume + 0.3f);

    drive({0, 1, 0, 0}, 1.2f);  // braked to a standstill, then held there, pedals up
    drive({0, 0, 0, 1}, 2.f);
    ASSERT_LT(std::fabs(vehicle->forwardSpeed()), 0.2f);
    EXPECT_LT(voice()->pitch, revving);
    EXPECT_NEAR(voice()->pitch, hum->idlePitch, 0.05f);

    vehicle->StopEngine();
    seconds(0.1f);
    EXPECT_EQ(voice(), nullptr);
    vehicle->StartEngine();
    seconds(0.1f);
    EXPECT_NE(voice(), nullptr) << "the hum comes back with the engine";
}

TEST_F(Hum, ABusWhoseControllerIsOffIsQuiet) {
    vehicle->setOn(false);  // as in the garage's showroom
    seconds(0.5f);
    EXPECT_EQ(voice(), nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST(EngineRevs, StayWithinRangeAndClimbThroughEachGear) {
    // speed m/s, gear, throttle -> revs (4 gears to 20 m/s: a gear every 5 m/s; reverse to 5 m/s)
    const struct {
        float speed;
        int gear;
        float throttle, revs;
    } cases[] = {
        {0, 1, 0, 0},      {2.5f, 1, 0, 0.5f}, {5, 1, 0, 1},      {9, 1, 0, 1},    {7.5f, 2, 0, 0.5f},
        {5, 2, 0, 0},      {20, 4, 0, 1},      {40, 4, 1, 1},     {0, 1, 1, 0.3f}, {0, 0, 1, 0.8f},
        {-2.5f, -1, 0, 0.5f}, {0, 0, 0, 0},    {2.5f, 1, -3, 0.5f}, {std::numeric_limits<float>::quiet_NaN(), 1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(engineRevs(c.speed, c.gear, 4, 20, 5, c.throttle), c.revs, 1e-5f) << c.speed << " m/s, gear " << c.gear << ", throttle " << c.throttle;
}

}  // namespace
}  // namespace bustest
