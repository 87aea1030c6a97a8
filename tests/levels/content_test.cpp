// The generated content holds what the game looks up in it: bus templates under the catalogue's
// names, the driving scenes in the scene list, and in each level the objects and fields the
// mission, the level selector and the autopilot rely on.
#include <gtest/gtest.h>

#include <set>

#include "app/register_types.h"
#include "data/GameConfigs.h"
#include "level_table.h"
#include "shared_content.h"
#include "data/Database.h"
#include "garage/MaterialLoader.h"
#include "mission/BusStopAreaScript.h"
#include "mission/BusStopScript.h"
#include "mission/LoseReason.h"
#include "mission/OnCollideLostGame.h"
#include "mission/SensorConnectorForMotiq.h"
#include "mission/SensorScript.h"
#include "mission/StartPointScript.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace {

using platform::GameObject;

class ContentTest : public ::testing::Test {
protected:
    // Component types are registered once for the suite, before the first test's engine loads
    // content built from them.
    static void SetUpTestSuite() { app::registerAllTypes(); }
    void SetUp() override { leveltest::shareContent(engine); }
    // Declared before `logs`, so the capture begins once the engine exists and ends before the
    // engine is destroyed.
    platform::Engine engine;
    platform::LogCapture logs;
};

TEST_F(ContentTest, EveryBusOfTheCatalogueHasATemplateWithItsParts) {
    const auto& sounds = platform::audio().library();
    // A set drops equal lengths and keeps the rest sorted: its size counts distinct lengths, its
    // first element is the shortest bus and its last the longest.
    std::set<float> lengths;
    for (std::string_view name : GameConfigs::Busses) {
        SCOPED_TRACE(std::string(name));
        const GameObject* bus = engine.loadResource(name);
        ASSERT_NE(bus, nullptr);
        EXPECT_EQ(bus->name(), name);
        EXPECT_EQ(bus->tag(), "Player");
        EXPECT_NE(bus->getComponent<platform::Rigidbody>(), nullptr);
        auto* vc = bus->getComponent<platform::VehicleController>();
        ASSERT_NE(vc, nullptr);
        EXPECT_FALSE(vc->isOn()) << "the mission switches the controller on";
        EXPECT_EQ(vc->wheels.size(), 4u);
        for (const auto& w : vc->wheels) EXPECT_NE(w.visual.get(), nullptr);
        lengths.insert(vc->size.z);

        GameObject* hull = bus->findChild("Colliders");
        ASSERT_NE(hull, nullptr);
        EXPECT_EQ(hull->tag(), "Player") << "the stop areas recognise the bus by the tag of its body's collider";
        EXPECT_NE(hull->getComponent<platform::BoxCollider>(), nullptr);
        EXPECT_EQ(hull->transform().localPosition(), platform::Vec3::zero()) << "stops measure from this object's position";

        auto* sensor = bus->getComponentInChildren<SensorScript>(true);
        ASSERT_NE(sensor, nullptr);
        ASSERT_EQ(sensor->levels.size(), 3u);
        // Starting from 0 with a strict comparison makes the first band's rate positive and
        // forbids equal neighbours: rates 1, 2, 2 would fail at the third band.
        float previous = 0;
        for (const SensorLevel& band : sensor->levels) {
            ASSERT_NE(band.AS.get(), nullptr);
            EXPECT_NE(sounds.find(band.AS->clip), nullptr) << band.AS->clip;
            EXPECT_GT(band.rate, previous) << "bands by increasing rate";
            previous = band.rate;
        }
        auto* trigger = sensor->gameObject().getComponent<platform::BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        auto* connector = sensor->gameObject().getComponent<SensorConnectorForMotiq>();
        ASSERT_NE(connector, nullptr);
        // The connector sits on the sensor's object but must point at the controller on the root
        // of this same bus.
        EXPECT_EQ(connector->motiq.get(), vc);

        auto* paint = bus->getComponent<MaterialLoader>();
        ASSERT_NE(paint, nullptr);
        EXPECT_EQ(paint->busBody.get(), bus->findChild("Body"));
        ASSERT_FALSE(paint->busDoors.empty());
        EXPECT_EQ(paint->busDoors[0].get(), bus->findChild("Door1"));
        // Two colours are the least that give the garage a choice besides the factory paint at
        // index 0, which is read below.
        ASSERT_GE(paint->colors.size(), 2u);
        EXPECT_FALSE(paint->textures.empty());
        auto* body = bus->findChild("Body")->getComponent<platform::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->material(), nullptr);
        EXPECT_EQ(body->material()->color, paint->colors[0].color) << "colour 0 is the factory paint";
    }
    EXPECT_GE(lengths.size(), 10u) << "the buses differ in size";
    // These bounds concern only the extremes: at least one bus is 8 or shorter and at least one is
    // 13 or longer.
    EXPECT_LE(*lengths.begin(), 8.f);
    EXPECT_GE(*lengths.rbegin(), 13.f);
    // Checked after the loop so that the messages from loading all the templates are covered; a
    // single line above Info level, such as a warning, fails the test.
    for (const platform::LogLine& line : logs.lines())
        EXPECT_EQ(line.level, platform::LogLevel::Info) << "[" << line.tag << "] " << line.text;
}

TEST_F(ContentTest, TheSceneListHasTheGamesPositions) {
    const auto& list = engine.sceneList();
    // Four scenes are the two fixed ones at 0 and 1 plus the two driving scenes, which may stand
    // anywhere from index 2 on. The assert protects the two indexed reads that follow.
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[0].name, "Load");
    EXPECT_EQ(list[1].name, "0-MENU");
    EXPECT_GE(engine.sceneIndex("1-ASIL BOLUM"), 2);
    EXPECT_GE(engine.sceneIndex("MEGA UPDATE"), 2);
}

TEST_F(ContentTest, TheBusOfALevelWearsThePaintChosenInTheGarage) {
    Database& db = Database::Instance();
    // The garage's choice is stored before the scene loads, because the bus is spawned and painted
    // as the level comes up and nothing here asks for a repaint later.
    db.CurrentBus(GameConfigs::GetBusID("opel"));
    db.CurrentBusMaterialIndex(2);
    // Makes index 2 count in the colours and not in the textures, which is why the expected paint
    // is `colors.at(2)`.
    db.CurrentBusMaterialIsTexture(false);
    engine.store().setString("LoadingLevel", "1");
    ASSERT_TRUE(engine.loadScene("1-ASIL BOLUM"));
    // The mission and its bus are looked at only after a first frame, which gives the loaded
    // scene's scripts a chance to run.
    engine.frame(0.02f);
    GameObject* bus = StartPointScript::activeScript->bus.get();
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->name(), "opel");
    auto* paint = bus->getComponent<MaterialLoader>();
    ASSERT_NE(paint, nullptr);
    // `at` throws if this bus has fewer than three colours, so a shortened list fails the test
    // instead of reading past its end.
    const platform::Color chosen = paint->colors.at(2).color;
    for (const char* part : {"Body", "Door1", "Door2"}) {
        auto* r = bus->findChild(part)->getComponent<platform::MeshRenderer>();
        ASSERT_NE(r->material(), nullptr) << part;
        EXPECT_EQ(r->material()->color, chosen) << part;
    }
    // The roof must keep another colour, which shows that the paint goes to the body and doors and
    // not to the whole bus. The check needs a chosen colour that differs from the roof's own.
    EXPECT_NE(bus->findChild("Roof")->getComponent<platform::MeshRenderer>()->material()->color, chosen);
}

/// Each level of the table, started as the level menu starts it: only its content comes up, and it
/// holds what the mission needs. One test per level; the levels run in groups (tests/levels/CMakeLists.txt)
/// whose processes parse the shared scene once.
class LevelContent : public ::testing::TestWithParam<leveltest::LevelRow> {
protected:
    static void SetUpTestSuite() { app::registerAllTypes(); }
    platform::LogCapture logs;
};

TEST_P(LevelContent, ComesUpAloneWithItsMissionAndHud) {
    {
        const leveltest::LevelRow& row = GetParam();
        // Each level gets its own engine, destroyed at the end of this block while the fixture's
        // log capture is still active. Only the parsed files are shared between levels.
        platform::Engine e;
        leveltest::shareContent(e);
        // The level's name must be in the store before the scene loads: many levels share one
        // scene, and this key picks the one that comes up.
        e.store().setString("LoadingLevel", row.name);
        // Numbered levels live in one scene and free-roam maps in the other: "1" loads "1-ASIL
        // BOLUM", while "FunMap1" loads "MEGA UPDATE".
        const std::string scene = row.freeRoam ? "MEGA UPDATE" : "1-ASIL BOLUM";
        ASSERT_TRUE(e.loadScene(scene));
        e.frame(0.02f);

        GameObject* levels = e.findPath("Levels");
        ASSERT_NE(levels, nullptr);
        // The children of "Levels" are of two kinds, told apart by tag: "mekan" counts as a place,
        // anything else as a level's content. Inactive children are skipped, so other levels may
        // be present as long as they are switched off; exactly one of each kind may be active.
        int contents = 0, places = 0;
        for (const auto& child : levels->children()) {
            if (!child->activeSelf()) continue;
            if (child->tag() == "mekan") ++places;
            else {
                ++contents;
                EXPECT_EQ(child->name(), row.name);
            }
        }
        EXPECT_EQ(contents, 1);
        EXPECT_EQ(places, 1);

        StartPointScript* sp = StartPointScript::activeScript.get();
        ASSERT_NE(sp, nullptr);
        // The start point hangs directly under its level's object, so the parent's name proves
        // that the active script belongs to the level asked for and not to a neighbour in the same
        // scene.
        EXPECT_EQ(sp->gameObject().parent()->name(), row.name);
        ASSERT_NE(sp->bus.get(), nullptr) << "the player's bus was spawned";
        EXPECT_EQ(static_cast<int>(sp->busStops.size()), row.stops);
        EXPECT_EQ(sp->isFreeMap, row.freeRoam);
        EXPECT_EQ(sp->lifemax, row.life);
        EXPECT_FLOAT_EQ(sp->time, row.time);
        // Each stop is checked for its script, and then for an area object below it that carries
        // both a marker and a cube.
        for (const auto& stop : sp->busStops) {
            ASSERT_NE(stop.get(), nullptr);
            EXPECT_NE(stop->getComponent<BusStopScript>(), nullptr);
            auto* area = stop->getComponentInChildren<BusStopAreaScript>(true);
            ASSERT_NE(area, nullptr);
            EXPECT_NE(area->gameObject().findChild("BusStopMarker"), nullptr);
            EXPECT_NE(area->gameObject().findChild("Cube"), nullptr);
        }
        GameObject* cam = sp->camera.get();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->name(), "Camera") << "the quality setting looks for the lens dirt on \"Camera\"";
        EXPECT_NE(cam->getComponent<platform::VehicleCamera>(), nullptr);
        EXPECT_NE(cam->getComponent<platform::LensDirtEffect>(), nullptr);
        EXPECT_NE(sp->arrow.get(), nullptr);
        for (auto* h : {&sp->lifetext}) EXPECT_NE(h->get(), nullptr);
        // The loop goes over the addresses of the script's fields, so it tests the fields
        // themselves; a new field of the same type can simply be added to the list.
        for (auto* o : {&sp->canvas, &sp->loseScreen, &sp->winScreen, &sp->winScreenGainText, &sp->newLevel})
            EXPECT_NE(o->get(), nullptr);
        // A lost numbered level pays nothing and shows no gold; a free-roam map shows what its stops paid.
        EXPECT_EQ(sp->loseScreenGainText.get() != nullptr, row.freeRoam);
        // Collected in a set, so neither order nor repetition matters, but the kinds must be
        // exactly these two: a missing reason fails, and so does an extra one.
        std::set<Reason> reasons;
        for (LoseReason* r : sp->loseScreen->getComponentsInChildren<LoseReason>(true)) reasons.insert(r->reason);
        EXPECT_EQ(reasons, (std::set<Reason>{Reason::lose, Reason::timesup}));
        // The two continue videos say what each gives: the panel's own the lives, the offer the
        // lives and 30 s more, which it has only where a limit can be pushed back (elsewhere it
        // would give the same as the other and is left out).
        const auto caption = [&](const char* name) -> std::string {
            // A missing button and a button without text both give "(none)", the value expected
            // below where the second offer is left out.
            GameObject* button = sp->loseScreen->findChild(name);
            auto* t = button ? button->getComponentInChildren<platform::Text>(true) : nullptr;
            return t ? t->text : "(none)";
        };
        EXPECT_EQ(caption("Continue"), "Video: lives back to full");
        // A time of 0, the table reader's default, means the level has no limit; a row with 120 s
        // must show the offer, a row without a time must not.
        EXPECT_EQ(caption("VideoContinue"), row.time > 0 ? "Video: full lives and 30 s more" : "(none)");
        EXPECT_FALSE(sp->canvas->activeSelf()) << "the result canvas waits for the outcome";
    }
}

// The row's name becomes part of the test's name, as in "level_1" or "level_FunMap1". GoogleTest
// needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, LevelContent, ::testing::ValuesIn(leveltest::levelRows()),
                         [](const ::testing::TestParamInfo<leveltest::LevelRow>& info) { return "level_" + info.param.name; });

}  // namespace
