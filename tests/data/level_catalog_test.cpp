/*
 * Checks the rules laid over the level list: which scene plays a level, which level follows it,
 * which one a win opens, and how names and indexes map to each other. Those answers depend only on
 * the name or index passed in. The last test is different: it needs an engine, since the level
 * being loaded and the open levels live in the player's store.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "data/Database.h"
#include "data/level_catalog.h"
#include "platform/engine.h"

namespace {

using Name = std::optional<std::string_view>;

TEST(LevelCatalog, SceneOfALevel) {
    struct Case {
        // Only a name starting with "FunMap", in that exact case, gets the update scene. Anything
        // else, even an empty or unknown name, falls back to the other one.
        std::string_view level, scene;
    } cases[] = {{"FunMap7", "MEGA UPDATE"}, {"FunMap20", "MEGA UPDATE"}, {"12", "1-ASIL BOLUM"}, {"70", "1-ASIL BOLUM"},
                 {"FreeMap3", "1-ASIL BOLUM"}, {"funmap2", "1-ASIL BOLUM"}, {"", "1-ASIL BOLUM"}};
    for (const Case& c : cases) EXPECT_EQ(playerdata::sceneOf(c.level), c.scene) << '"' << c.level << '"';
}

TEST(LevelCatalog, LevelAfterAndLevelOpenedByWinning) {
    struct Case {
        std::string_view level;
        // The two answers part where the successor is "FunMap1" or "FunMap4": it still follows in
        // the list, but winning does not open it.
        Name after, opensOnWin;
    } cases[] = {
        {"1", "2", "2"},
        {"12", "13", "13"},
        {"69", "70", "70"},
        {"70", "FunMap1", std::nullopt},  // "FunMap1" is never opened by a win
        {"FunMap1", "FunMap2", "FunMap2"},
        {"FunMap3", "FunMap4", std::nullopt},
        {"FunMap20", std::nullopt, std::nullopt},  // the last level
        {"71", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"funmap1", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(playerdata::levelAfter(c.level), c.after) << '"' << c.level << '"';
        EXPECT_EQ(playerdata::levelOpenedByWinning(c.level), c.opensOnWin) << '"' << c.level << '"';
    }
}

TEST(LevelCatalog, IndicesFollowTheLevelOrder) {
    EXPECT_EQ(playerdata::levelCount(), 90);
    EXPECT_EQ(playerdata::levelAt(0), Name("1"));
    EXPECT_EQ(playerdata::levelAt(69), Name("70"));
    EXPECT_EQ(playerdata::levelAt(70), Name("FunMap1"));
    EXPECT_EQ(playerdata::levelAt(89), Name("FunMap20"));
    EXPECT_EQ(playerdata::levelAt(-1), std::nullopt);
    EXPECT_EQ(playerdata::levelAt(90), std::nullopt);
    // The dereference relies on each index below levelCount() having a name.
    for (int i = 0; i < playerdata::levelCount(); ++i) EXPECT_EQ(playerdata::levelIndex(*playerdata::levelAt(i)), i);
    EXPECT_EQ(playerdata::levelIndex("71"), -1);
}

TEST(LevelCatalog, OpenLevelsAndTheStoredLevelAreThePlayers) {
    // The engine must exist before the calls below, which take no store argument and yet read and
    // write this engine's store.
    platform::Engine engine;
    EXPECT_EQ(playerdata::loadingLevel(), "") << "never written";
    playerdata::setLoadingLevel("FunMap3");
    EXPECT_EQ(engine.store().getString("LoadingLevel"), "FunMap3") << "the key a saved game keeps";
    EXPECT_EQ(playerdata::loadingLevel(), "FunMap3");

    EXPECT_TRUE(playerdata::isLevelOpen("FunMap1")) << "a fresh save has FunMap1 open";
    EXPECT_FALSE(playerdata::isLevelOpen("1"));
    ASSERT_TRUE(Database::Instance().addLevel("1"));
    EXPECT_TRUE(playerdata::isLevelOpen("1"));
    EXPECT_FALSE(playerdata::isLevelOpen("2"));
}

}  // namespace
