// The shipped garage's showroom: every bus of the catalogue, the longest included, stays between
// the < > arrows whichever way the platform has turned it, on the screen shapes of phones, so the
// arrows never have a bus under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/register_types.h"
#include "data/GameConfigs.h"
#include "garage/Marketing.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {

using platform::Vec2;
using platform::Vec3;

/// Left and right screen edges (pixels) of everything drawn of `bus`, seen by `camera`.
std::pair<float, float> screenSpan(const platform::GameObject& bus, const platform::Camera& camera, Vec2 screen) {
    // The limits start the wrong way round, so the first corner that lands on the screen sets both
    // of them.
    float lo = 1e9f, hi = -1e9f;
    for (const platform::MeshFilter* f : bus.getComponentsInChildren<platform::MeshFilter>()) {
        const platform::MeshBounds b = platform::localBounds(*f);
        const platform::Transform& t = f->gameObject().transform();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of `corner` choose min or max for each axis. Corner 5 is binary 101:
            // max x, min y, max z. The box encloses the mesh, so the span errs on the wide side.
            const Vec3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
            // Scale comes first, then rotation, then position, which takes the corner from the
            // mesh's own space into the world. A corner for which the camera gives no screen point
            // is left out of the span.
            const Vec3 scaled{local.x * t.lossyScale().x, local.y * t.lossyScale().y, local.z * t.lossyScale().z};
            if (auto p = camera.worldToScreenPoint(t.position() + t.rotation() * scaled, screen)) {
                lo = std::min(lo, p->x);
                hi = std::max(hi, p->x);
            }
        }
    }
    return {lo, hi};
}

TEST(Showroom, EveryBusTurningStaysBetweenTheArrowsOnPhoneScreens) {
    app::registerAllTypes();
    platform::LogCapture quiet;
    // Collects each angle that goes too far, so that one run reports them all instead of ending at
    // the first.
    std::ostringstream faults;
    // A 16:9 and a 20:9 screen. Each gets a new engine, and its size is set before the scene
    // loads, so the arrows are measured in the layout of that screen.
    for (const Vec2 screen : {Vec2{1280, 720}, Vec2{2400, 1080}}) {
        platform::Engine engine;
        platform::uiInput().setScreenSize(screen);
        ASSERT_TRUE(engine.loadScene("0-MENU"));
        engine.frame(1 / 60.f);
        auto* garage = engine.findObjectOfType<Marketing>();
        ASSERT_NE(garage, nullptr);
        platform::GameObject* platformObj = garage->Platform.get();
        const platform::Camera* camera = platform::activeCamera(engine);
        platform::GameObject* back = engine.findPath("Canvas/Garage/Showroom/BackBus");
        platform::GameObject* next = engine.findPath("Canvas/Garage/Showroom/NextBus");
        ASSERT_TRUE(platformObj && camera && back && next);
        // The free space runs from the right edge of the back arrow to the left edge of the next
        // arrow.
        const float left = back->getComponent<platform::RectTransform>()->screenRect().max.x;
        const float right = next->getComponent<platform::RectTransform>()->screenRect().min.x;
        for (int id = 0; id < static_cast<int>(GameConfigs::Busses.size()); ++id) {
            // Loads the bus directly in its first paint, so neither ownership nor browsing plays a
            // part. The instance is replaced each time, hence the pointer is fetched again after
            // the frame.
            garage->LoadBus(id, 0, false);
            engine.frame(1 / 60.f);  // the new instance starts
            platform::GameObject* bus = garage->bus.get();
            ASSERT_NE(bus, nullptr);
            for (int degrees = 0; degrees < 360; degrees += 10) {
                platformObj->transform().setLocalEulerAngles({0, static_cast<float>(degrees), 0});
                // A frame of zero length lets the bus take over the new angle without moving time
                // on, so nothing else turns the platform between setting the angle and measuring.
                engine.frame(0.f);  // the showroom bus follows the platform
                const auto [lo, hi] = screenSpan(*bus, *camera, screen);
                // Touching an arrow's edge is still allowed; only going past it is reported.
                if (lo < left || hi > right)
                    faults << "\n  " << screen.x << " x " << screen.y << ", " << GameConfigs::Busses[id] << " at " << degrees
                           << " degrees spans " << lo << ".." << hi << " px, the arrows leave " << left << ".." << right;
            }
        }
    }
    EXPECT_TRUE(faults.str().empty()) << "buses under the arrows:" << faults.str();
}

}  // namespace
