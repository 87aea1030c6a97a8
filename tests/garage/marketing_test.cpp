// The garage: browsing the catalogue, prices in gold and pearls, buying and selecting buses and
// looks, the balance texts, the reward videos, the carry-over of a new app version, and the
// showroom bus that rides the platform.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/Database.h"
#include "garage/showroom_fixture.h"
#include "data/GameConfigs.h"
#include "garage/CarIsSpecial.h"
#include "garage/Marketing.h"
#include "garage/MaterialLoader.h"
#include "garage/garage_types.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/host.h"
#include "platform/host/desktop_host.h"
#include "platform/input.h"
#include "platform/audio.h"
#include "platform/mesh.h"
#include "platform/vehicle.h"
#include "mission/mission_types.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "publisher/publisher_types.h"

using platform::GameObject;
using platform::Json;

namespace {

using namespace showroom_fixture;

// Each test gets its own engine, log capture and desktop host, with the component types registered
// before any scene is built from JSON. Progress goes through the `Database` singleton. A test that
// is about start-up writes its progress before `open()`, because the garage reads it in its first
// frame; the others write it afterwards and then browse, buy or select.
class MarketingTest : public ::testing::Test {
protected:
    MarketingTest() : engine(platform::EngineConfig{assets()}) {
        platform::registerUiTypes();
        platform::registerRenderTypes();
        platform::registerPhysicsTypes();
        publisher::registerPublisherTypes();
        garage::registerGarageTypes();
        platform::DesktopHostConfig config;
        config.videoSeconds = -1;  // a video is watched only when the test says so
        auto h = std::make_unique<platform::DesktopHost>(config);
        // The raw pointer is taken before ownership moves to the engine. It stays valid as long as
        // the engine keeps this host, and lets a test post messages as the platform would.
        host = h.get();
        platform::installHost(engine, std::move(h));
    }
    // The template folder goes away only after the last test of the suite. `assets()` writes it on
    // its first call and afterwards just returns the path, so removing it after a single test
    // would leave the next ones without buses.
    static void TearDownTestSuite() { std::filesystem::remove_all(assets()); }

    /// Opens the menu's garage and runs one frame so that it started.
    Marketing& open() {
        const bool loaded = engine.loadSceneFromJson({{"objects", garageScene()}}, "0-MENU");
        // The lambda runs only when the expectation fails, so the captured log is joined into the
        // message just for a scene that did not load.
        EXPECT_TRUE(loaded) << [&] {
            std::string all;
            for (const auto& l : logs.texts()) all += l + "\n";
            return all;
        }();
        engine.frame(1.f / 60.f);
        return *engine.find("Garage")->getComponent<Marketing>();
    }
    Database& db() { return Database::Instance(); }
    bool shown(const std::string& path) {
        GameObject* o = engine.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        // `EXPECT_NE` records a failure but does not leave the function, so the null check is
        // still needed before the object is used.
        return o && o->activeInHierarchy();
    }
    // Reads the text whether or not the label is showing. The path must name an existing object
    // with a `Text`, since nothing is checked here.
    std::string textOf(const std::string& path) { return engine.findPath(path)->getComponent<platform::Text>()->text; }
    /// Which of the controls are showing, in a fixed order, for one comparison per case.
    std::string controls() {
        std::string s;
        // `shown` looks at the whole hierarchy, so an icon inside a hidden `PriceBox` is not
        // listed even if the icon itself is active. The order of this list is the order in which
        // the expected strings must be written.
        for (const char* c : {"Select", "Buy", "Special", "ChangeColor", "ChangeTexture", "PriceBox", "PriceBox/GoldIcon",
                              "PriceBox/PearlIcon", "NoMoney"})
            if (shown(std::string("Garage/") + c)) s += (s.empty() ? "" : " ") + std::string(c);
        return s;
    }
    std::string price() { return textOf("Garage/PriceBox/Price"); }
    // Steps one bus at a time, as the arrows do. `index` must lie in the catalogue: browsing stops
    // at both ends, so the loop would never finish for an index beyond them. At the index already
    // selected it does nothing, and the bus is not loaded again.
    void browseTo(Marketing& m, int index) {
        while (m.selectedBusIndex < index) m.NextBus();
        while (m.selectedBusIndex > index) m.BackBus();
    }
    std::string shownBus(Marketing& m) { return m.bus ? m.bus->name() : ""; }
    // The first material of the body tells which look is worn. The fixture's paints are Factory
    // and Red, its textures Stripes and Dots, each counted from 0; "paint" is what the template
    // wears before any look is applied.
    std::string shownLook(Marketing& m) {
        return m.bus ? m.bus->findChild("Body")->getComponent<platform::MeshRenderer>()->materials.at(0).name : "";
    }

    // Declared before the engine so that it is constructed first and destroyed last, and thus also
    // captures what the engine logs while starting and shutting down.
    platform::LogCapture logs;
    platform::Engine engine;
    platform::DesktopHost* host = nullptr;
};

TEST_F(MarketingTest, StartUpShowsTheCurrentBusInItsLookAndKeepsTheBalancesFresh) {
    db().addBus("golf");
    db().CurrentBus(1);
    db().CurrentBusMaterialIndex(1);
    db().CurrentBusMaterialIsTexture(true);
    Marketing& m = open();
    EXPECT_EQ(shownBus(m).rfind("golf", 0), 0u);
    EXPECT_EQ(shownLook(m), "Dots");
    // The three values are the bus, the index of the look and whether that look is a texture: here
    // golf with texture 1, which is Dots.
    EXPECT_TRUE(logs.has("Loading bus : 1 1 True"));
    EXPECT_EQ(controls(), "ChangeColor ChangeTexture") << "the current bus: no select, no price";
    EXPECT_EQ(textOf("Garage/Gold"), "2,000");
    EXPECT_EQ(textOf("Garage/Pearl"), "10");
    EXPECT_TRUE(shown("Garage/Speed/golf"));
    EXPECT_FALSE(shown("Garage/Speed/subaru"));

    for (auto [gold, pearls, goldText, pearlText] :
         {std::tuple{0, 5, "00", "5"}, {5, 1234, "05", "1234"}, {1234567, 0, "1,234,567", "0"}}) {
        db().Gold(gold);
        db().Pearl(pearls);
        // 9.5 s stays short of the refresh and the next 0.6 s crosses it. Each round lasts 10.1 s,
        // so the rounds slip by only 0.1 s against the refreshes: the third early reading falls at
        // about 29.7 s, still before the one at 30 s.
        engine.runSeconds(9.5f);
        EXPECT_NE(textOf("Garage/Gold"), goldText) << "refreshed every 10 s, not every frame";
        engine.runSeconds(0.6f);
        EXPECT_EQ(textOf("Garage/Gold"), goldText);
        EXPECT_EQ(textOf("Garage/Pearl"), pearlText);
    }
}

TEST_F(MarketingTest, BrowsingStopsAtBothEndsAndShowsEachBusInFactoryPaint) {
    db().addBus("golf");
    db().CurrentBus(1);
    db().CurrentBusMaterialIndex(1);
    Marketing& m = open();
    // The first step goes from bus 1 to bus 0; the other two have nowhere to go and must leave the
    // index at 0.
    m.BackBus();
    m.BackBus();
    m.BackBus();
    EXPECT_EQ(m.selectedBusIndex, 0);
    m.ShowColors();
    // Opening the colours may log as well, so the capture is emptied to leave only what the next
    // `BackBus` writes.
    logs.clear();
    m.BackBus();
    EXPECT_TRUE(logs.lines().empty()) << "nothing reloaded at the first bus";
    EXPECT_TRUE(shown("Garage/Panel")) << "the panel stays as it was";

    m.NextBus();  // onto the current bus, which wears paint 1
    EXPECT_TRUE(logs.has("Loading bus : 1 0 False"));
    EXPECT_EQ(shownLook(m), "Factory");
    EXPECT_EQ(controls(), "ChangeColor ChangeTexture") << "the current bus has no select";
    EXPECT_FALSE(shown("Garage/Panel"));

    browseTo(m, GameConfigs::Busses.size() - 1);
    // One step beyond the last bus, which must change neither the index nor the bus on show.
    m.NextBus();
    EXPECT_EQ(m.selectedBusIndex, static_cast<int>(GameConfigs::Busses.size()) - 1);
    EXPECT_EQ(shownBus(m).rfind("audi_yeni", 0), 0u);
}

TEST_F(MarketingTest, WhatEachBusOffers) {
    db().addBus("opel");
    Marketing& m = open();
    struct Case {
        int index;
        const char* controls;
        const char* price;
    };
    // The cases run in this order in one garage, so the browsing goes both up and down, and
    // whatever one bus showed must be gone again for the next.
    for (Case c : {Case{3, "Buy PriceBox PriceBox/GoldIcon", "25,000"},
                   Case{1, "Select ChangeColor ChangeTexture", ""},        // owned from the start
                   Case{4, "Buy PriceBox PriceBox/PearlIcon", "80"},        // pearls first, though it has a gold price too
                   Case{2, "Select", ""},                                   // owned, no paint: no change controls
                   Case{13, "Special PriceBox", ""},                        // not sold here: no price, no symbol, no buy
                   Case{0, "ChangeColor ChangeTexture", ""}}) {             // the current bus
        browseTo(m, c.index);
        EXPECT_EQ(controls(), c.controls) << c.index;
        EXPECT_EQ(price(), c.price) << c.index;
    }
    browseTo(m, 13);
    // Selecting a bus that is neither owned nor for sale must change nothing: it does not enter
    // the inventory, and bus 0 stays current.
    m.Select();
    EXPECT_FALSE(db().CheckBus("jeep"));
    EXPECT_EQ(db().CurrentBus(), 0);

    db().addBus("jeep");  // earned elsewhere: shown and selected like any owned bus
    // The index is already 13, so `browseTo` would do nothing. Stepping away and back shows the
    // bus again, now that it is owned.
    m.BackBus();
    m.NextBus();
    EXPECT_EQ(controls(), "Select ChangeColor ChangeTexture");
    m.Select();
    EXPECT_EQ(db().CurrentBus(), 13);
}

TEST_F(MarketingTest, BuyingABusPaysFromItsCurrencyAndMakesItCurrent) {
    Marketing& m = open();
    struct Case {
        int index, gold, pearls;
        bool bought;
        int goldLeft, pearlsLeft;
    };
    // Each currency is tried one short of the price and then with exactly the price. 24,999 gold
    // does not buy bus 3 and 25,000 leaves 0; 79 pearls do not buy bus 4 and 80 leave 0. The other
    // balance must stay untouched, even the 90,000 gold beside the pearl price.
    for (Case c : {Case{3, 24999, 500, false, 24999, 500}, Case{3, 25000, 500, true, 0, 500},
                   Case{4, 90000, 79, false, 90000, 79}, Case{4, 90000, 80, true, 90000, 0}}) {
        // The reset takes away what an earlier case bought, so the bus is for sale again. It comes
        // before `Back`, which returns the garage to the current bus, and that has to be the one
        // after the reset.
        db().Reset();
        db().Gold(c.gold);
        db().Pearl(c.pearls);
        m.Back();
        // Hidden by hand, so that a notice left over from a refused purchase cannot pass for one
        // raised by this case.
        engine.findPath("Garage/NoMoney")->setActive(false);
        browseTo(m, c.index);
        m.Buy();
        const std::string name(GameConfigs::Busses[static_cast<size_t>(c.index)]);
        EXPECT_EQ(db().CheckBus(name), c.bought) << name << " " << c.gold << "/" << c.pearls;
        EXPECT_EQ(db().Gold(), c.goldLeft) << name;
        EXPECT_EQ(db().Pearl(), c.pearlsLeft) << name;
        EXPECT_EQ(shown("Garage/NoMoney"), !c.bought) << name;
        EXPECT_EQ(db().CurrentBus(), c.bought ? c.index : 0) << name;
        if (c.bought) {
            EXPECT_EQ(controls(), "ChangeColor ChangeTexture") << name;
            // No time passes between the purchase and this check, so `Buy` itself must have
            // updated the text, not the 10 s refresh.
            EXPECT_EQ(textOf("Garage/Gold"), c.goldLeft == 0 ? "00" : "90,000");
        }
    }
}

TEST_F(MarketingTest, LooksArePricedInGoldBoughtOnceAndCurrentAtOnce) {
    Marketing& m = open();
    db().Gold(2000);
    m.ShowColors();
    EXPECT_TRUE(logs.has("colors- showing for subaru"));
    EXPECT_TRUE(shown("Garage/Panel/subaru/colors"));
    EXPECT_FALSE(shown("Garage/Panel/subaru/textures"));
    EXPECT_FALSE(shown("Garage/Panel/subaru/frame"));
    EXPECT_FALSE(shown("Garage/Panel/golf"));
    EXPECT_FALSE(shown("Garage/Speed"));
    EXPECT_EQ(controls(), "ChangeTexture") << "the other list stays reachable";

    // With the colour list open, even a look that is already owned offers `Select`, so the player
    // can return to the factory paint.
    m.SelectColor(0);
    EXPECT_TRUE(logs.has("Selected0"));
    EXPECT_EQ(controls(), "Select ChangeTexture") << "the factory paint is owned from the start";

    m.SelectTexture(1);
    EXPECT_EQ(shownLook(m), "Dots");
    // Looks cost a share of the bus's gold price: a texture 0.1 of it, a paint 0.05. For subaru at
    // 15,000 gold that makes 1,500 and 750.
    EXPECT_EQ(price(), "1,500$");
    EXPECT_TRUE(logs.has("0.1") && logs.has("0.05"));
    EXPECT_EQ(controls(), "Buy PriceBox PriceBox/GoldIcon");
    m.Select();
    EXPECT_EQ(db().CurrentBusMaterialIsTexture(), false) << "a look that is not owned never becomes current";
    m.SelectColor(1);
    EXPECT_EQ(price(), "750$");

    // One purchase does everything: it takes 750 of the 2,000 gold, records paint 1 for bus 0,
    // makes it the current look, closes the panel and brings the speed bars back.
    m.Buy();
    EXPECT_EQ(db().Gold(), 1250);
    EXPECT_TRUE(db().IsBusMaterialInInventory(0, false, 1));
    EXPECT_EQ(db().CurrentBusMaterialIndex(), 1);
    EXPECT_FALSE(shown("Garage/Panel"));
    EXPECT_TRUE(shown("Garage/Speed"));
    EXPECT_EQ(shownLook(m), "Red");

    m.ShowTextures();
    m.SelectTexture(1);
    // The texture costs 1,500 and only 1,250 gold is left, so nothing is paid or recorded. The
    // preview has already put the texture on the bus, which is why `Back` has to restore Red
    // afterwards.
    m.Buy();
    EXPECT_TRUE(shown("Garage/NoMoney"));
    EXPECT_EQ(db().Gold(), 1250);
    EXPECT_FALSE(db().IsBusMaterialInInventory(0, true, 1));
    m.Back();
    EXPECT_EQ(shownLook(m), "Red") << "Back shows the current bus in its current look";
    EXPECT_FALSE(shown("Garage/Panel"));
}

TEST_F(MarketingTest, ANewAppVersionCarriesTheProgressOverTheReset) {
    db().Gold(3000);
    db().Pearl(7);
    db().addBus("opel");
    db().addLevel("LEVEL 9");
    db().CurrentBus(1);
    db().CurrentBusMaterialIndex(1);
    db().BuyBusMaterial(1, true, 1);
    // A stored version other than the running one is what sets off the carry-over. It has to be in
    // place before `open()`, since the garage makes the comparison when it starts.
    db().Version("0.0.1");
    Marketing& m = open();
    // The old balances are added to those of a fresh start, not put in their place: 2,000 + 3,000
    // gold and 10 + 7 pearls.
    EXPECT_EQ(db().Gold(), 5000);
    EXPECT_EQ(db().Pearl(), 17);
    EXPECT_TRUE(db().CheckBus("opel"));
    EXPECT_TRUE(db().CheckLevel("LEVEL 9"));
    EXPECT_EQ(db().Busses(), (std::vector<std::string>{"golf", "subaru", "opel"})) << "the default names stay first";
    // What was current goes back to bus 0 in its factory paint, while what was bought is kept,
    // including the texture of bus 1 checked below.
    EXPECT_EQ(db().CurrentBus(), 0);
    EXPECT_EQ(db().CurrentBusMaterialIndex(), 0);
    EXPECT_TRUE(db().IsBusMaterialInInventory(1, true, 1));
    EXPECT_EQ(db().Version(), engine.app().version());
    EXPECT_EQ(m.selectedBusIndex, 0);
    EXPECT_EQ(textOf("Garage/Gold"), "5,000");

    // Had the version not been stored, this start would carry the balance over once more and end
    // at 7,000 gold.
    open();  // the next start finds the running version
    EXPECT_EQ(db().Gold(), 5000);
}

TEST_F(MarketingTest, VideoRewardsPayOnlyWhenTheHostReportsTheVideoWatched) {
    Marketing& m = open();
    m.AddCoinGameVideo();
    // Asking for the video pays nothing by itself, however many frames pass.
    engine.runSeconds(1.f);
    EXPECT_EQ(db().Gold(), 2000);
    // The message is only queued here; the frame that follows delivers it and pays 10,000 gold.
    host->post({"AndroidObj", "GameVideoCallBack", ""});
    engine.frame(1.f / 60.f);
    EXPECT_EQ(db().Gold(), 12000);
    EXPECT_EQ(textOf("Garage/Gold"), "12,000");

    // The callback is the same for both videos, so the reward depends on which one was asked for
    // last: this time 60 pearls, with the gold unchanged.
    m.AddGoldGameVideo();
    host->post({"AndroidObj", "GameVideoCallBack", ""});
    engine.frame(1.f / 60.f);
    EXPECT_EQ(db().Pearl(), 70);
    EXPECT_EQ(db().Gold(), 12000);
    EXPECT_EQ(textOf("Garage/Pearl"), "70");
}

TEST_F(MarketingTest, TheShowroomBusRidesThePlatformAndThePreviewKeysOnlyChangeItsLook) {
    Marketing& m = open();
    GameObject* platformObject = engine.find("Platform");
    platformObject->transform().setPositionAndRotation({3, 0, -4}, platform::Quat::euler({0, 90, 0}));
    engine.frame(1.f / 60.f);
    // Good only until the next load. The key presses below replace the instance, so from there on
    // the checks go through `m` again.
    GameObject* b = m.bus.get();
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->transform().position().x, 3.f, 1e-4f);
    // The bus stands 2 units above the platform, whose own height is 0 here, and takes over its
    // position and turn otherwise.
    EXPECT_NEAR(b->transform().position().y, 2.f, 1e-4f);
    EXPECT_NEAR(b->transform().position().z, -4.f, 1e-4f);
    EXPECT_NEAR(b->transform().eulerAngles().y, 90.f, 1e-3f);
    auto* body = b->getComponent<platform::Rigidbody>();
    // Without gravity and with its position frozen, physics cannot pull the bus away from the spot
    // the platform gives it.
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->freezePositionX && body->freezePositionY && body->freezePositionZ);

    auto& input = platform::Input::get();
    const std::string before = controls();
    // Q shows paint 1. E shows texture 1, from which the first W steps down to texture 0 and the
    // second to -1.
    for (auto [key, look] : {std::pair{platform::Key::Q, "Red"}, {platform::Key::E, "Dots"}, {platform::Key::W, "Stripes"},
                             {platform::Key::W, "paint"}}) {  // the last asks for texture -1: the template look
        input.pressKey(key);
        engine.frame(1.f / 60.f);
        // The key is released and a frame run before the next round, so that the second W in a row
        // counts as a new press.
        input.releaseKey(key);
        engine.frame(1.f / 60.f);
        EXPECT_EQ(shownLook(m), look);
    }
    // A preview is not a selection: neither the controls on offer nor the selected look may follow
    // it.
    EXPECT_EQ(controls(), before);
    EXPECT_EQ(m.selectedMaterialIndex, 0);
    int instances = 0;
    // Only root objects are counted, so the bars and panel groups that are also called subaru,
    // being children in the garage screen, do not add to the number.
    for (GameObject* root : engine.allRoots()) instances += root->name().rfind("subaru", 0) == 0;
    EXPECT_EQ(instances, 1) << "every load replaces the one showroom instance";
}

// A plain `TEST`, because the fixture would point the engine at its own small templates. The
// shipped ones need more component types, such as meshes, audio, vehicles and mission parts, all
// registered before the first template is loaded.
TEST(ShippedBuses, EveryBusIsPaintableFromItsFactoryPaintAndOnlyTheDailyRewardBusIsNotSold) {
    platform::Engine engine;  // the game's own assets
    platform::registerUiTypes();
    platform::registerRenderTypes();
    platform::registerMeshTypes();
    platform::registerAudioTypes();
    platform::registerPhysicsTypes();
    platform::registerVehicleTypes();
    mission::registerMissionTypes();
    garage::registerGarageTypes();
    std::vector<std::string> special;
    for (std::string_view name : GameConfigs::Busses) {
        const GameObject* t = engine.loadResource(name);
        ASSERT_NE(t, nullptr) << name;
        if (t->getComponent<CarIsSpecial>()) special.emplace_back(name);
        const MaterialLoader* loader = t->getComponent<MaterialLoader>();
        ASSERT_NE(loader, nullptr) << name;
        // At least two paints means that one is left to buy besides the factory paint at index 0.
        EXPECT_GE(loader->colors.size(), 2u) << name;
        EXPECT_GE(loader->textures.size(), 1u) << name;
    }
    // Comparing the whole list catches a bus wrongly marked as special as well as a missing mark
    // on jeep.
    EXPECT_EQ(special, std::vector<std::string>{"jeep"}) << "earned as the fifth day's reward, never bought";
}

}  // namespace
