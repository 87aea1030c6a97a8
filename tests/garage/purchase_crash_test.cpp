// Garage purchases against the game being killed: a child process runs the garage on the SQLite
// store and buys everything it can, bus after bus and then look after look, reporting each purchase
// once `Buy` has returned. The parent kills it with SIGKILL at a random moment and reads the file:
// what the balances lack must be exactly the price of what the inventory holds, and every reported
// purchase must be there. The child of the next kill carries on from the same file.
//
// BUSGAME_CRASH_RUNS sets the number of kills (default 25).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "garage/Marketing.h"
#include "garage/garage_types.h"
#include "garage/showroom_fixture.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/sqlite/store_test_support.h"
#include "platform/ui.h"
#include "publisher/publisher_types.h"
#include "support/kill_child.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::RawDb;
using platform::testing::TempDir;

constexpr int kGold = 100000000;  ///< the funds the child starts buying with
constexpr int kPearls = 100000;
constexpr int kLooks = 2;         ///< paints and textures of each fixture bus

enum class Buyer {
    Garage,       ///< the game's way: Marketing::Buy
    TwoSteps,     ///< unsafe: pays, then records what it bought, as two separate writes
};

bool isDefaultBus(std::string_view bus) { return bus == "golf" || bus == "subaru"; }
int busPrice(size_t b) { return GameConfigs::BusPearlPrices[b] != 0 ? 0 : GameConfigs::BusPrices[b]; }
int busPearls(size_t b) { return GameConfigs::BusPearlPrices[b]; }
int lookPrice(size_t b, bool texture) {
    const float rate = texture ? GameConfigs::texturePriceRate : GameConfigs::colorPriceRate;
    return static_cast<int>(rate * static_cast<float>(GameConfigs::BusPrices[b]));
}

/// Runs the garage on the store in `file` and buys one thing after the other, reporting the
/// number of purchases made so far after each. Never returns.
[[noreturn]] void runBuyer(const fs::path& file, int reportFd, Buyer mode) {
    platform::setLogSink([](const platform::LogLine&) {});
    platform::Engine engine(platform::EngineConfig{showroom_fixture::assets()});
    platform::registerUiTypes();
    platform::registerRenderTypes();
    platform::registerPhysicsTypes();
    publisher::registerPublisherTypes();
    garage::registerGarageTypes();
    auto store = platform::openSqliteStore(file);
    if (!store) _exit(3);
    engine.setStore(std::move(store));
    Database& db = Database::Instance();
    if (platform::store().getInt("CrashFunds") == 0) {
        platform::StoreTransaction tx(platform::store());
        db.Gold(kGold);
        db.Pearl(kPearls);
        platform::store().setInt("CrashFunds", 1);
    }
    if (!engine.loadSceneFromJson({{"objects", showroom_fixture::garageScene()}}, "0-MENU")) _exit(4);
    engine.frame(1.f / 60.f);
    Marketing& m = *engine.find("Garage")->getComponent<Marketing>();

    int done = 0;
    auto bought = [&] {
        if (!testsupport::report(reportFd, ++done)) _exit(6);
    };
    for (size_t b = 0; b < GameConfigs::Busses.size(); ++b) {
        const std::string name(GameConfigs::Busses[b]);
        if (db.CheckBus(name)) {
            done += !isDefaultBus(name);
            continue;
        }
        if (name == "jeep") continue;  // not sold
        m.selectedBusIndex = static_cast<int>(b);
        m.ShowBus(static_cast<int>(b));
        if (mode == Buyer::Garage) {
            m.Buy();
        } else {
            db.Gold(db.Gold() - busPrice(b));
            db.Pearl(db.Pearl() - busPearls(b));
            usleep(500);
            db.addBus(name);
        }
        bought();
    }
    for (size_t b = 0; b < GameConfigs::Busses.size(); ++b) {
        if (!db.CheckBus(GameConfigs::Busses[b]) || GameConfigs::Busses[b] == "opel") continue;  // opel cannot be painted
        for (bool texture : {false, true})
            for (int i = texture ? 0 : 1; i < kLooks; ++i) {
                if (db.IsBusMaterialInInventory(static_cast<int>(b), texture, i)) {
                    ++done;
                    continue;
                }
                m.ShowMaterial(static_cast<int>(b), i, texture);
                if (mode == Buyer::Garage) {
                    m.Buy();
                } else {
                    db.Gold(db.Gold() - lookPrice(b, texture));
                    usleep(500);
                    db.BuyBusMaterial(static_cast<int>(b), texture, i);
                }
                bought();
            }
    }
    for (;;) pause();  // everything bought: wait for the kill
}

/// What is wrong with the file after a kill ("" when nothing). `reported` is the number of
/// purchases the child had reported; `made` gets the number the file holds.
std::string checkAfterKill(const fs::path& file, int reported, int& made) {
    made = 0;
    if (!fs::exists(file)) return reported == 0 ? "" : "no file after " + std::to_string(reported) + " purchases";
    RawDb raw(file);
    if (!raw) return "the file does not open";
    if (raw.value("CrashFunds") != "1") return reported == 0 ? "" : "the funds are gone after " + std::to_string(reported) + " purchases";
    long long gold = kGold, pearls = kPearls;
    const int count = std::atoi(raw.value("Busses_count").c_str());
    for (int i = 0; i < count; ++i) {
        const std::string bus = raw.value("Busses_" + std::to_string(i));
        const int b = GameConfigs::GetBusID(bus);
        if (b < 0) return "unknown bus \"" + bus + "\" owned";
        if (isDefaultBus(bus)) continue;
        gold -= busPrice(static_cast<size_t>(b));
        pearls -= busPearls(static_cast<size_t>(b));
        ++made;
    }
    for (size_t b = 0; b < GameConfigs::Busses.size(); ++b)
        for (bool texture : {false, true})
            for (int i = texture ? 0 : 1; i < kLooks; ++i)
                if (raw.value("BusMaterial" + std::to_string(b) + "-" + (texture ? "1" : "0") + "-" + std::to_string(i)) == "1") {
                    gold -= lookPrice(b, texture);
                    ++made;
                }
    const std::string storedGold = raw.value("Gold"), storedPearls = raw.value("Pearl");
    if (storedGold != std::to_string(gold) || storedPearls != std::to_string(pearls))
        return "the inventory of " + std::to_string(made) + " purchases leaves " + std::to_string(gold) + " gold and " +
               std::to_string(pearls) + " pearls, the file holds " + storedGold + " and " + storedPearls;
    if (made < reported) return std::to_string(reported) + " purchases reported, the file holds " + std::to_string(made);
    if (made > reported + 1) return "the file holds " + std::to_string(made) + " purchases, beyond the one after " + std::to_string(reported);
    return "";
}

int runsFromEnvironment() {
    const char* runs = std::getenv("BUSGAME_CRASH_RUNS");
    return runs && std::atoi(runs) > 0 ? std::atoi(runs) : 25;
}

struct CrashRun {
    /// The fixture's templates, written once here so the children share them; removed at the end.
    struct Assets {
        Assets() { (void)showroom_fixture::assets(); }
        ~Assets() { fs::remove_all(showroom_fixture::assets()); }
    } assets;
    TempDir dir;
    fs::path file = dir / "save.db";
    std::mt19937 random{std::random_device{}()};
    int made = 0;  ///< purchases the file held after the last kill
    int total = 0; ///< purchases over every file

    /// One kill within 40 ms of the child's first purchase; a fresh file once everything is bought.
    std::string once(Buyer mode) {
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution(0, 40000)(random));
        const int reported = testsupport::killChildAfter([&](int fd) { runBuyer(file, fd, mode); }, delay, true);
        if (reported < 0) return "the buyer did not run";
        const std::string problem = checkAfterKill(file, std::max(reported, made), made);
        total += made;
        if (problem.empty() && !hasMoreToBuy()) {
            for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());  // the backup too
            made = 0;
        }
        return problem;
    }
    bool hasMoreToBuy() const {
        int all = 0;
        for (size_t b = 0; b < GameConfigs::Busses.size(); ++b) {
            const std::string_view bus = GameConfigs::Busses[b];
            if (bus == "jeep") continue;
            all += !isDefaultBus(bus) + (bus == "opel" ? 0 : 2 * kLooks - 1);
        }
        return made < all;
    }
};

TEST(PurchaseCrash, AKilledGarageNeverLeavesTheBalanceAndTheInventoryOutOfStep) {
    CrashRun run;
    const int runs = runsFromEnvironment();
    for (int i = 0; i < runs; ++i) {
        const std::string problem = run.once(Buyer::Garage);
        ASSERT_EQ(problem, "") << "kill " << i + 1 << " of " << runs;
    }
    EXPECT_GT(run.total, 0) << "no purchase was ever made: the kills came too early";
}

// The check must see the fault it is there to find: payment and ownership written apart.
TEST(PurchaseCrash, TheCheckCatchesAPaymentWrittenApartFromTheBus) {
    CrashRun run;
    std::string problem;
    for (int i = 0; i < 40 && problem.empty(); ++i) problem = run.once(Buyer::TwoSteps);
    EXPECT_NE(problem.find("leaves"), std::string::npos) << "40 kills of a two-step buyer went unnoticed: " << problem;
}

}  // namespace
