/*
 * Builds a driving level as JSON, loads it into a real engine and steps one frame, so a test body
 * begins after the start sequence has run. The scene parts refer to each other by path strings
 * such as "Canvas/Lose" or "Stop0/Area", so a renamed node must be renamed in the controller
 * fields and in the accessors too. MissionTest owns the engine, the captured log and the list of
 * host calls, and its accessors look objects up by path at each call. Types have to be registered
 * before a scene is loaded.
 */
#pragma once
// A small driving level built in code: a start point with its controller, a bus standing in the
// scene, a camera with its arrow, the result canvas with both lose panels, and a row of stops,
// each with its detection area, marker and cube. Tests step it in game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/Database.h"
#include "mission/BusStopAreaScript.h"
#include "mission/BusStopScript.h"
#include "mission/StartPointScript.h"
#include "garage/garage_types.h"
#include "mission/mission_types.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "publisher/publisher_types.h"
#include "support/scene_json.h"

namespace missiontest {

using platform::Json;

// Scene JSON names components by type string, so each type used in a scene must be registered
// before loading. Every suite derived from MissionTest runs this again in the same process, so
// registration has to bear repetition.
inline void registerAll() {
    platform::registerPhysicsTypes();
    platform::registerVehicleTypes();
    platform::registerUiTypes();
    platform::registerAudioTypes();
    platform::registerRenderTypes();
    platform::registerMeshTypes();  // the shipped bus templates are drawn with meshes
    publisher::registerPublisherTypes();
    mission::registerMissionTypes();
    garage::registerGarageTypes();  // the bus templates carry the garage's paint loader
}

// Tests fill this with designated initialisers, which must follow declaration order: {.life = 3,
// .time = 120.f} compiles, the reverse does not. A time of 0 means a level without a time limit.
struct LevelSetup {
    int life = 0;
    float time = 0.f;
    int gain = 100;
    bool freeMap = false;
    int timeGain = 0;
    int stops = 3;
    float stopSpacing = 30.f;  ///< m between stops along +Z
};

using testing_support::comp;
using testing_support::node;

inline Json text(const std::string& name, const std::string& value = "") {
    return node(name, Json::array({comp("Text", {{"text", value}})}));
}

/// A panel that shows its children only for `reason`.
inline Json losePanel(const std::string& name, const std::string& reason) {
    // The message starts inactive, so a test that finds it active knows that LoseReason matched
    // the reason and switched it on.
    Json message = node("Message");
    message["active"] = false;
    return node(name, Json::array({comp("LoseReason", {{"reason", reason}})}), Json::array({message}));
}

/// A stop object with its area: a trigger box of 4 x 4 x 14 m, turned like the stop.
inline Json stopObject(int i, platform::Vec3 at, float yaw = 0.f) {
    // The keys are spelled as the area script's fields are, "tolarance" included; correcting one
    // here would detach it from its field.
    Json areaFields = {{"tolarance", {0.5, 0.5}},      {"maxSpeed", 1.0},
                       {"areaFriction", 0.1},          {"tolaranceAreaFriction", 0.5},
                       {"angleDifferenceTolarance", 10.0}, {"debug", false}};
    Json marker = node("BusStopMarker");
    marker["active"] = false;
    marker["position"] = {0, 3, 0};
    Json cube = node("Cube", Json::array({comp("MeshRenderer", {{"materials", Json::array({Json{{"name", "cube"}}})}})}));
    Json area = node("Area",
                     Json::array({comp("BusStopAreaScript", areaFields),
                                  comp("BoxCollider", {{"isTrigger", true}, {"size", {4, 4, 14}}}), comp("MeshRenderer")}),
                     Json::array({marker, cube}));
    // The name is a contract: levelScene lists the same "Stop0", "Stop1" paths for the controller,
    // and the fixture's accessors build them again from the index.
    Json stop = node("Stop" + std::to_string(i), Json::array({comp("BusStopScript")}), Json::array({area}));
    stop["position"] = {at.x, at.y, at.z};
    stop["rotation"] = {0, yaw, 0};
    return stop;
}

inline Json levelScene(const LevelSetup& s) {
    Json objects = Json::array();
    Json stopPaths = Json::array();
    // The order of these paths is the order in which the stops are driven, and each stop's id is
    // its position in this list.
    for (int i = 0; i < s.stops; ++i) stopPaths.push_back("Stop" + std::to_string(i));
    Json controller = {{"SpawnBus", false},      {"time", s.time},
                       {"gain", s.gain},         {"isFreeMap", s.freeMap},
                       {"timeGain", s.timeGain}, {"life", s.life},
                       {"lifetext", "Canvas/Lifes"},
                       {"camera", "Camera"},     {"canvas", "Canvas"},
                       {"busStops", stopPaths},  {"bus", "Bus"},
                       {"loseScreen", "Canvas/Lose"},
                       {"winScreen", "Canvas/Win"},
                       {"winScreenGainText", "Canvas/Win/Gain"},
                       {"loseScreenGainText", "Canvas/Lose/Gain"},
                       {"newLevel", "Canvas/Win/NewLevel"}};
    // The controller object stays first in the list and its script second among the components,
    // because a test edits the script's fields through objects[0] and components[1].
    objects.push_back(node("StartPoint", Json::array({comp("MeshRenderer"), comp("StartPointScript", controller)})));

    // Gravity is off because the scene has no ground: the body would otherwise fall while a test
    // steps through seconds of game time.
    Json bus = node("Bus",
                    Json::array({comp("Rigidbody", {{"useGravity", false}, {"mass", 1000}}),
                                 comp("BoxCollider", {{"size", {2.5, 3, 10}}})}),
                    Json::array({node("Sensor", Json::array({comp("SensorScript")}))}));
    bus["tag"] = "Player";
    // Standing 20 m behind the origin makes the start sequence's move of the bus to the start
    // point visible.
    bus["position"] = {0, 0, -20};
    objects.push_back(bus);

    Json arrow = node("arrow");
    arrow["active"] = false;
    Json camera = node("Camera", Json::array(), Json::array({arrow}));
    camera["position"] = {0, 5, -30};
    objects.push_back(camera);

    // Lose, Win and the canvas around them all start inactive. Since active() asks for the whole
    // hierarchy, a panel counts as shown only when the canvas has been switched on as well.
    Json lose = node("Lose", Json::array(), Json::array({text("Gain"), losePanel("Crash", "lose"), losePanel("TimesUp", "timesup")}));
    lose["active"] = false;
    Json win = node("Win", Json::array(), Json::array({text("Gain"), text("NewLevel")}));
    win["active"] = false;
    Json canvas = node("Canvas", Json::array(), Json::array({text("Lifes"), lose, win}));
    canvas["active"] = false;
    objects.push_back(canvas);

    // The factor i + 1 keeps the first stop one spacing away from the origin: three stops at 30 m
    // stand at z = 30, 60 and 90.
    for (int i = 0; i < s.stops; ++i) objects.push_back(stopObject(i, {0, 0, s.stopSpacing * static_cast<float>(i + 1)}));
    return {{"objects", objects}};
}

class MissionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAll(); }

    MissionTest() {
        // Set in the constructor, before any scene is loaded, so that calls made while a level
        // starts are recorded too.
        platform::hostBridge().setCallListener([this](const std::string& method, bool) { hostCalls.push_back(method); });
    }

    void load(const LevelSetup& setup) { loadJson(levelScene(setup)); }
    void loadJson(const Json& scene) {
        ASSERT_TRUE(engine.loadSceneFromJson(scene, "1-ASIL BOLUM"));
        engine.frame(1.f / 60.f);  // starts run: the level start sequence
    }

    // Has to find inactive objects as well, since active() asks about hidden panels. A wrong path
    // is first reported by name, then the throw ends the test, because there is no object to
    // return a reference to.
    platform::GameObject& obj(const std::string& path) {
        platform::GameObject* o = engine.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool active(const std::string& path) { return obj(path).activeInHierarchy(); }
    std::string textOf(const std::string& path) { return obj(path).getComponent<platform::Text>()->text; }

    StartPointScript& sp() { return *obj("StartPoint").getComponent<StartPointScript>(); }
    BusStopScript& stop(int i) { return *obj("Stop" + std::to_string(i)).getComponent<BusStopScript>(); }
    BusStopAreaScript& area(int i) { return *obj("Stop" + std::to_string(i) + "/Area").getComponent<BusStopAreaScript>(); }
    /// The stop reports a correct stop of the bus, as its area does.
    void reach(int i) { stop(i).StopDetected(area(i)); }

    int calls(const std::string& method) const {
        return static_cast<int>(std::count(hostCalls.begin(), hostCalls.end(), method));
    }

    // GoogleTest constructs a new fixture for each test, so engine, log and recorded calls start
    // afresh, also between the cases of a parameterised test.
    platform::Engine engine;
    platform::LogCapture logs;
    std::vector<std::string> hostCalls;
};

}  // namespace missiontest
