// The parking guide against a bus placed at known offsets and headings in the first stop, and its
// "stop done" banner.
#include <gtest/gtest.h>

#include "mission/parking_guide.h"
#include "mission_fixture.h"

namespace {

using missiontest::comp;
using missiontest::Json;
using missiontest::node;
using mission::ParkingGuide;

constexpr platform::Color kOk{0, 1, 0, 1};
constexpr platform::Color kOff{1, 0, 0, 1};

Json guideScene() {
    Json scene = missiontest::levelScene({.stops = 3});
    Json readout = node("Readout", Json::array(),
                        Json::array({missiontest::text("Along"), missiontest::text("Across"), missiontest::text("Angle"),
                                     missiontest::text("Speed")}));
    Json banner = node("StopDone", Json::array(), Json::array({missiontest::text("Count")}));
    Json guide = node("Guide",
                      Json::array({comp("ParkingGuide", {{"readout", "Guide/Readout"},
                                                         {"along", "Guide/Readout/Along"},
                                                         {"across", "Guide/Readout/Across"},
                                                         {"angle", "Guide/Readout/Angle"},
                                                         {"speed", "Guide/Readout/Speed"},
                                                         {"okColor", {0, 1, 0, 1}},
                                                         {"offColor", {1, 0, 0, 1}},
                                                         {"banner", "Guide/StopDone"},
                                                         {"bannerCount", "Guide/StopDone/Count"}})}),
                      Json::array({readout, banner}));
    scene["objects"].push_back(guide);
    return scene;
}

struct Placement {
    const char* name;
    platform::Vec3 offset;  ///< m from the first stop's centre (world)
    float yaw;              ///< degrees; the fixture's stops run along world X, so 90 and 270 line up
    const char* along;
    const char* across;
    const char* angle;
    bool alongOk, acrossOk, angleOk;
};

class GuideReadout : public missiontest::MissionTest, public ::testing::WithParamInterface<Placement> {
protected:
    void SetUp() override {
        loadJson(guideScene());
        for (int i = 0; i < 70; ++i) engine.frame(1.f / 60.f);  // the first stop is active after 1 s
        // The area would take a bus standing right at once and move the mission on: keep it
        // from detecting, so the readout of a stop that counts can be read.
        area(0).disabled = true;
    }
    void place(platform::Vec3 offset, float yaw) {
        obj("Bus").transform().setPositionAndRotation(platform::Vec3{0, 0, 30} + offset, platform::Quat::euler({0, yaw, 0}));
        engine.frame(1.f / 60.f);
    }
    platform::Text& text(const std::string& row) { return *obj("Guide/Readout/" + row).getComponent<platform::Text>(); }
};

TEST_P(GuideReadout, ShowsEachRowAgainstTheStopsToleranceByTheAreasRule) {
    const Placement& p = GetParam();
    place(p.offset, p.yaw);
    ASSERT_TRUE(active("Guide/Readout"));
    EXPECT_EQ(text("Along").text, p.along);
    EXPECT_EQ(text("Across").text, p.across);
    EXPECT_EQ(text("Angle").text, p.angle);
    EXPECT_EQ(text("Speed").text, "0 km/h");
    EXPECT_EQ(text("Along").color, p.alongOk ? kOk : kOff);
    EXPECT_EQ(text("Across").color, p.acrossOk ? kOk : kOff);
    EXPECT_EQ(text("Angle").color, p.angleOk ? kOk : kOff);
    EXPECT_EQ(text("Speed").color, kOk);
    const ParkingGuide& guide = *obj("Guide").getComponent<ParkingGuide>();
    EXPECT_EQ(guide.fit().counts(), p.alongOk && p.acrossOk && p.angleOk);
}

// The fixture's tolerances: 0.5 m on each axis, 10 degrees. The rows say how to move the bus as
// its driver sees it: up forward, down back, left and right.
#define FWD "\u25b2 "
#define BACK "\u25bc "
#define LEFT "\u25c0 "
#define RIGHT "\u25b6 "
const Placement kPlacements[] = {
    {"centred_and_lined_up", {0, 0, 0}, 90, "0.0 m", "0.0 m", "0\u00b0", true, true, true},
    {"short_of_the_centre", {-0.8f, 0, 0}, 90, FWD "0.8 m", "0.0 m", "0\u00b0", false, true, true},
    {"short_of_the_centre_facing_the_other_way", {-0.8f, 0, 0}, 270, BACK "0.8 m", "0.0 m", "0\u00b0", false, true, true},
    {"a_little_to_the_side", {0.2f, 0, -0.3f}, 90, BACK "0.2 m", LEFT "0.3 m", "0\u00b0", true, true, true},
    {"too_far_to_the_side", {0, 0, 0.7f}, 90, "0.0 m", RIGHT "0.7 m", "0\u00b0", true, false, true},
    {"too_far_to_the_side_facing_the_other_way", {0, 0, 0.7f}, 270, "0.0 m", LEFT "0.7 m", "0\u00b0", true, false, true},
    {"standing_the_other_way_round", {0, 0, 0}, 270, "0.0 m", "0.0 m", "0\u00b0", true, true, true},
    {"turned_by_9_degrees", {0, 0, 0}, 99, "0.0 m", "0.0 m", "9\u00b0", true, true, true},
    {"turned_by_45_degrees", {0.1f, 0, 0}, 135, BACK "0.1 m", "0.0 m", "45\u00b0", true, true, false},
};
#undef FWD
#undef BACK
#undef LEFT
#undef RIGHT

INSTANTIATE_TEST_SUITE_P(Cases, GuideReadout, ::testing::ValuesIn(kPlacements), [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideReadout, HidesFarFromTheStopAndShowsTheBannerWhenAStopCounts) {
    place({0, 0, -50}, 90);
    EXPECT_FALSE(active("Guide/Readout"));
    EXPECT_FALSE(active("Guide/StopDone"));

    area(0).disabled = false;
    reach(0);
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(active("Guide/StopDone"));
    EXPECT_EQ(textOf("Guide/StopDone/Count"), "1/3");
    for (int i = 0; i < 160; ++i) engine.frame(1.f / 60.f);  // 2.5 s of game time
    EXPECT_FALSE(active("Guide/StopDone"));

    reach(1);
    reach(2);  // the last stop: the mission wins with the bus standing detected in it
    area(2).disabled = true;
    engine.frame(1.f / 60.f);
    EXPECT_EQ(textOf("Guide/StopDone/Count"), "3/3");
    EXPECT_EQ(obj("Guide").getComponent<ParkingGuide>()->stopsDone(), 3);
    EXPECT_FALSE(active("Guide/Readout")) << "no readout over the result panel";
}

TEST_F(GuideReadout, TheDoorsOpenWithTheirSoundWhenAStopCountsAndCloseAfterTheBanner) {
    platform::GameObject& bus = obj("Bus");
    platform::GameObject& door = engine.createObject("Door1", &bus);
    door.transform().setLocalPosition({1.3f, 1, 3});
    auto* hiss = door.addComponent<platform::AudioSource>();
    hiss->clip = "door";
    platform::GameObject& window = engine.createObject("Window", &bus);  // not a door: stays put
    window.transform().setLocalPosition({1.3f, 2, 0});
    place({0, 0, -50}, 90);
    const platform::Vec3 shut = door.transform().localPosition();

    area(0).disabled = false;
    reach(0);
    engine.frame(1.f / 60.f);
    const platform::Vec3 open = door.transform().localPosition();
    EXPECT_GT(platform::distance(open, shut), 0.5f) << "slid back along the body";
    EXPECT_GT(open.x, shut.x) << "and out of it";
    EXPECT_TRUE(hiss->isPlaying());
    EXPECT_FLOAT_EQ(window.transform().localPosition().y, 2);
    EXPECT_FLOAT_EQ(window.transform().localPosition().z, 0);

    hiss->Stop();
    for (int i = 0; i < 160; ++i) engine.frame(1.f / 60.f);  // the banner's 2.5 s
    EXPECT_LT(platform::distance(door.transform().localPosition(), shut), 1e-4f) << "closed where they were";
    EXPECT_TRUE(hiss->isPlaying()) << "the closing hiss (0.7 s, begun a sixth of a second ago)";
}

}  // namespace
