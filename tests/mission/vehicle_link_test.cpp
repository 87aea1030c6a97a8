// The mission with the vehicle kit: the player's bus spawned from its template, handed to the
// controller and the chase camera, its collisions counted through LifeScript, its sensor
// connected, its paint chosen in the garage.
#include "garage/MaterialLoader.h"
#include "garage/bus_paint.h"
#include "mission/LifeScript.h"
#include "mission/SensorConnectorForMotiq.h"
#include "mission/SensorScript.h"
#include "mission/StartPointScript.h"
#include "mission/vehicle_link.h"
#include "mission_fixture.h"
#include "platform/input.h"

using namespace missiontest;
using platform::Vec3;

namespace {

/// A flat road, a wall 25 m ahead of the start point, and a level with a spawned bus.
Json drivingScene(int lives) {
    Json scene = levelScene({.life = lives});
    Json& objects = scene["objects"];
    Json& fields = objects[0]["components"][1]["fields"];
    fields["SpawnBus"] = true;
    fields.erase("bus");
    objects.erase(objects.begin() + 1);  // no bus standing in the scene
    Json road = {{"type", "MeshCollider"}, {"fields", {{"strip", {{0, 0, -100}, {0, 0, 200}}}, {"stripWidth", 40}}}};
    objects.push_back({{"name", "Road"}, {"components", Json::array({road})}});
    Json wall = {{"type", "BoxCollider"}, {"fields", {{"size", {20, 4, 1}}}}};
    objects.push_back({{"name", "Wall"}, {"position", {0, 2, 25}}, {"components", Json::array({wall})}});
    objects[1]["components"] = Json::array({Json{{"type", "VehicleCamera"}, {"on", false}}});  // the camera
    return scene;
}

class WithVehicle : public MissionTest {
protected:
    platform::GameObject& bus() {
        platform::GameObject* b = sp().bus.get();
        if (!b) {
            for (const auto& l : logs.lines()) ADD_FAILURE() << l.tag << ": " << l.text;
            throw std::runtime_error("no bus spawned");
        }
        return *b;
    }
    platform::VehicleController& controller() { return *bus().getComponent<platform::VehicleController>(); }
};

TEST_F(WithVehicle, TheChosenBusIsSpawnedOnTheStartPointAndHandedToTheKit) {
    Database::Instance().CurrentBus(1);  // "golf"
    loadJson(drivingScene(0));
    platform::GameObject& b = bus();
    EXPECT_EQ(b.name().rfind("golf", 0), 0u) << b.name();
    EXPECT_LT(platform::distance(b.transform().position(), obj("StartPoint").transform().position()), 0.05f);
    EXPECT_TRUE(controller().isOn());
    EXPECT_EQ(controller().gearbox, platform::GearboxMode::SemiAutomatic);
    auto* cam = obj("Camera").getComponent<platform::VehicleCamera>();
    EXPECT_TRUE(cam->isOn());
    EXPECT_EQ(cam->target.get(), &controller());
    EXPECT_EQ(b.getComponent<LifeScript>(), nullptr);  // no lives in this level

    engine.runFrames(2);
    auto* connector = b.getComponentInChildren<SensorConnectorForMotiq>();
    ASSERT_NE(connector, nullptr);
    EXPECT_TRUE(connector->OK);
    auto* sensor = b.getComponentInChildren<SensorScript>();
    EXPECT_EQ(&sensor->carCollider->gameObject(), b.findChild("Colliders"));
}

TEST_F(WithVehicle, ACurrentBusOutsideTheCatalogueIsReportedAndNothingIsSpawned) {
    Database::Instance().CurrentBus(42);
    loadJson(drivingScene(3));
    EXPECT_FALSE(sp().bus);
    EXPECT_TRUE(logs.contains("CurrentBus 42 is not a bus of the catalogue"));
    engine.runSeconds(1.2f);  // the level still runs
    EXPECT_TRUE(active("Stop0"));
}

TEST_F(WithVehicle, EveryCollisionTheBusDrivesIntoCostsALifeThroughTheKit) {
    loadJson(drivingScene(3));
    ASSERT_NE(bus().getComponent<LifeScript>(), nullptr);
    engine.runSeconds(2.5f);  // settle on the road; past the first grace period
    EXPECT_EQ(textOf("Canvas/Lifes"), "0/3");
    auto& input = platform::Input::get();
    input.setVehicleControls({.throttle = 1.f});
    for (int i = 0; i < 600 && controller().collisionCount() == 0; ++i) engine.frame(1.f / 60.f);
    ASSERT_GT(controller().collisionCount(), 0) << "the bus never reached the wall";
    EXPECT_EQ(sp().life, 2);
    EXPECT_EQ(textOf("Canvas/Lifes"), "1/3");
    engine.runSeconds(5.f);  // pressing on against the wall, well past the 2 s grace: one contact
    EXPECT_EQ(controller().collisionCount(), 1);
    EXPECT_EQ(sp().life, 2);
    input.setVehicleControls({});
}

TEST_F(WithVehicle, WinSwitchesOffThePlayersControlAndStartEngineStartsIt) {
    loadJson(drivingScene(0));
    controller().StopEngine();
    sp().StartEngine();
    EXPECT_TRUE(controller().engineRunning());
    EXPECT_TRUE(controller().inputControl);
    engine.runSeconds(1.1f);
    for (int i = 0; i < 3; ++i) reach(i);
    ASSERT_TRUE(logs.has("kazandın"));
    EXPECT_FALSE(controller().inputControl);
    EXPECT_TRUE(bus().getComponentInChildren<SensorScript>()->mute);
}

TEST_F(WithVehicle, LoseStopsTheBusDead) {
    loadJson(drivingScene(0));
    engine.runSeconds(1.f);
    platform::Input::get().setVehicleControls({.throttle = 1.f});
    engine.runSeconds(1.5f);
    platform::Rigidbody& body = *bus().getComponent<platform::Rigidbody>();
    ASSERT_GT(body.velocity().length(), 1.f);
    sp().Lose();
    EXPECT_EQ(body.velocity(), Vec3::zero());
    platform::Input::get().setVehicleControls({});
}

TEST_F(WithVehicle, TheBusIsPaintedThroughItsMaterialLoaderWhenItHasOne) {
    platform::GameObject& painted = engine.createObject("Painted");
    auto* loader = painted.addComponent<MaterialLoader>();
    logs.clear();
    garage::paintBus(painted, 3, true);
    EXPECT_EQ(loader->currentMaterialIndex, 3);
    EXPECT_TRUE(loader->isTexture);
    EXPECT_TRUE(logs.has("Material Loader : Material Loaded")) << "LoadMaterial ran";

    logs.clear();
    platform::GameObject& plain = engine.createObject("Plain");
    garage::paintBus(plain, 3, true);  // keeps its own look, nothing logged
    EXPECT_TRUE(logs.lines().empty());
    mission::enableVehicle(plain);  // but a bus that cannot be driven is reported
    EXPECT_TRUE(logs.has("\"Plain\" has no VehicleController: the bus cannot be driven"));
}

}  // namespace
