/*
 * Checks how arrays of strings, ints and floats are kept in a flat key store: a "<name>_count" key
 * and one "<name>_<index>" key for each element. The setters go through KeyStoreArray, while the
 * tests also read and alter single keys directly in the recording store. That is how they reach
 * states a normal write would not leave, such as holes and absurd counts. Reading relies on the
 * count when it is plausible and otherwise falls back to the elements actually present.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/KeyStoreArray.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/recording_store.h"

using testing_support::RecordingStore;

namespace {

class KeyStoreArrayTest : public ::testing::Test {
protected:
    platform::Engine engine;
    // Declared after the engine because it is installed into it, and members are initialised in
    // declaration order.
    RecordingStore& store = testing_support::useRecordingStore(engine);
};

TEST_F(KeyStoreArrayTest, WritesCountThenElementsInOneTransactionAndReadsThemBack) {
    KeyStoreArray::SetString("Busses", {"golf", "subaru", "audi hatchbag"});
    EXPECT_EQ(store.keysWritten(), (std::vector<std::string>{"Busses_count", "Busses_0", "Busses_1", "Busses_2"}));
    EXPECT_TRUE(store.allInTransaction());
    // The count and its elements share one commit, so a stored count does not get ahead of the
    // elements it describes.
    EXPECT_EQ(store.outermostCommits, 1);
    EXPECT_EQ(store.get("Busses_count"), platform::StoreValue(3));
    EXPECT_EQ(store.get("Busses_2"), platform::StoreValue(std::string("audi hatchbag")));
    EXPECT_EQ(KeyStoreArray::GetString("Busses"), (std::vector<std::string>{"golf", "subaru", "audi hatchbag"}));

    KeyStoreArray::SetInt("Scores", {7, -3});
    KeyStoreArray::SetFloat("Times", {1.5f, 0.25f});
    EXPECT_EQ(KeyStoreArray::GetInt("Scores"), (std::vector<int>{7, -3}));
    EXPECT_EQ(KeyStoreArray::GetFloat("Times"), (std::vector<float>{1.5f, 0.25f}));
    EXPECT_EQ(store.get("Times_1"), platform::StoreValue(0.25f)) << "float elements are stored as floats";
}

TEST_F(KeyStoreArrayTest, AShorterArrayLeavesTheOldTailStoredButUnread) {
    KeyStoreArray::SetString("Levels", {"FunMap1", "1", "2"});
    KeyStoreArray::SetString("Levels", {"FunMap1"});
    EXPECT_EQ(KeyStoreArray::GetString("Levels"), (std::vector<std::string>{"FunMap1"}));
    // The second write lowers the count to 1 and leaves Levels_1 and Levels_2 in place; only the
    // count hides them from a read.
    EXPECT_EQ(store.getString("Levels_2", ""), "2");

    KeyStoreArray::SetString("Levels", {});
    EXPECT_TRUE(KeyStoreArray::GetString("Levels").empty());
    EXPECT_EQ(store.get("Levels_count"), platform::StoreValue(0));
}

TEST_F(KeyStoreArrayTest, MissingArrayIsEmptyAndMissingElementsReadAsTheStoreDefault) {
    EXPECT_TRUE(KeyStoreArray::GetString("Nothing").empty());
    // The count is plausible, so it decides the length: three elements come back although only
    // index 1 is stored.
    store.setInt("Holes_count", 3);
    store.setString("Holes_1", "x");
    EXPECT_EQ(KeyStoreArray::GetString("Holes"), (std::vector<std::string>{"", "x", ""}));
    EXPECT_EQ(KeyStoreArray::GetInt("Holes"), (std::vector<int>{0, 0, 0})) << "a string element reads as int 0";
}

TEST_F(KeyStoreArrayTest, DamagedCountIsNotTrustedAndLogsOneLine) {
    struct Case {
        int count;
        std::vector<std::string> expected;
        const char* log;
    };
    // A negative count, or one above kMaxCount, is not used as a length. The stored elements are
    // counted instead, which gives 3 in each row, and the log names both the bad count and the
    // number read.
    const Case cases[] = {
        {-1, {"FunMap1", "1", "2"}, "Levels_count holds -1; reading the 3 elements stored"},
        {INT_MIN, {"FunMap1", "1", "2"}, "Levels_count holds -2147483648; reading the 3 elements stored"},
        {INT_MAX, {"FunMap1", "1", "2"}, "Levels_count holds 2147483647, more than 100000; reading the 3 elements stored"},
        {KeyStoreArray::kMaxCount + 1, {"FunMap1", "1", "2"},
         "Levels_count holds 100001, more than 100000; reading the 3 elements stored"},
    };
    // Written once, outside the loop: each row damages only the count, and reading does not repair
    // it.
    KeyStoreArray::SetString("Levels", {"FunMap1", "1", "2"});
    for (const auto& c : cases) {
        store.setInt("Levels_count", c.count);
        platform::LogCapture logs;
        EXPECT_EQ(KeyStoreArray::GetString("Levels"), c.expected) << "count " << c.count;
        EXPECT_EQ(logs.texts(), std::vector<std::string>{c.log});
    }

    store.setInt("Ghost_count", INT_MAX);
    EXPECT_TRUE(KeyStoreArray::GetInt("Ghost").empty()) << "no element stored: nothing read";
    store.setInt("Ghost_count", -3);
    EXPECT_TRUE(KeyStoreArray::GetInt("Ghost").empty());
}

TEST_F(KeyStoreArrayTest, HugeCountStopsReadingAtTheLimit) {
    // Fills indexes 0 to 99999, exactly the limit.
    std::vector<int> many(KeyStoreArray::kMaxCount, 1);
    KeyStoreArray::SetInt("Many", many);
    // This element continues the run without a gap, at index 100000. Only the limit, and not a
    // missing key, can make the read stop before it.
    store.setInt("Many_" + std::to_string(KeyStoreArray::kMaxCount), 1);  // one more than the limit
    store.setInt("Many_count", INT_MAX);
    platform::LogCapture logs;
    EXPECT_EQ(KeyStoreArray::GetInt("Many").size(), static_cast<size_t>(KeyStoreArray::kMaxCount));
    EXPECT_EQ(logs.count("Many_count holds 2147483647, more than 100000; reading the 100000 elements stored"), 1u);
}

}  // namespace
