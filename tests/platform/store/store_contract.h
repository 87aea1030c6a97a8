/*
 * A typed gtest suite whose cases write through a Store, call reopen() where a restart matters,
 * and read back through whatever store() then returns. The fixture owns the backend, so each case
 * starts with a newly built one, and ObservedWrites turns observer calls into text lines that can
 * be compared as a list. A reference taken from store() must be fetched again after reopen(),
 * since a backend may replace the object. A new case must also be added to the registration list
 * at the end, or gtest reports it as unregistered.
 */
#pragma once
// What every store promises, run against each backend (the in-memory twin and the SQLite store):
// instantiate with a backend type that has `Store& store()` and `void reopen()` (a restart of the
// game; the twin keeps its values, a file-backed store is closed and opened again).
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store.h"

namespace platform::testing {

/// Records what the write observer reports, as "key=value" lines.
struct ObservedWrites {
    std::vector<std::string> lines;
    // The observer keeps a pointer to this object, so the object must stay where it is and outlive
    // the store's last write.
    void attach(Store& store) {
        store.setWriteObserver([this](const std::string& key, const StoreValue& value) {
            lines.push_back(key + "=" + describe(value));
        });
    }
};

// Case bodies have to write this->store() and this->reopen(): the base class depends on the type
// parameter, so the bare names would not be found.
template <class Backend>
class StoreContract : public ::testing::Test {
protected:
    Store& store() { return backend_.store(); }
    void reopen() { backend_.reopen(); }

private:
    Backend backend_;
};

TYPED_TEST_SUITE_P(StoreContract);

TYPED_TEST_P(StoreContract, MissingKeysReadTheFallback) {
    Store& s = this->store();
    EXPECT_EQ(s.getInt("Gold"), 0);
    EXPECT_EQ(s.getFloat("Speed"), 0.f);
    EXPECT_EQ(s.getString("LoadingLevel"), "");
    EXPECT_EQ(s.getInt("Gold", 7), 7);
    EXPECT_EQ(s.getString("LoadingLevel", "FunMap1"), "FunMap1");
    // The five reads above, two of them with a fallback, must not have created the key.
    EXPECT_FALSE(s.hasKey("Gold"));
    // An absent key is the variant's empty alternative, which keeps it distinct from a stored 0 or
    // an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.get("Gold")));
}

// Each value comes back with the type it was written with, before and after a restart; read as
// another type it gives the fallback.
TYPED_TEST_P(StoreContract, ValuesKeepTheirTypeAcrossRestart) {
    // Each row is a value that a careless conversion would change: 3.f could come back as an int,
    // "12" as a number, and "a\0b" as just "a" if its length were found by looking for the
    // terminator. The explicit length 3 is there for that same reason. Keys must differ, because
    // every row is written before the first one is read.
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"int zero", 0},
        {"int max", INT_MAX},
        {"int min", INT_MIN},
        {"bool stored by a tool", 2},
        {"float", 1.5f},
        {"float smallest", FLT_TRUE_MIN},
        {"float lowest", -FLT_MAX},
        {"float inf", std::numeric_limits<float>::infinity()},
        {"float no fraction", 3.f},
        {"string empty", std::string()},
        {"string digits", std::string("12")},
        {"string non-ASCII", std::string("kazandın 你好")},
        {"string with NUL", std::string("a\0b", 3)},
        {"string long", std::string(200000, 'x')},
        {"", std::string("empty key")},
    };
    for (const auto& [key, value] : cases) {
        // Exactly one of the three get_if calls matches a row, so the variant's alternative picks
        // the setter.
        if (const int* i = std::get_if<int>(&value)) this->store().setInt(key, *i);
        if (const float* f = std::get_if<float>(&value)) this->store().setFloat(key, *f);
        if (const std::string* t = std::get_if<std::string>(&value)) this->store().setString(key, *t);
    }
    // The first pass catches a value changed on its way in, the second one that is lost or changed
    // by the restart.
    for (bool restarted : {false, true}) {
        if (restarted) this->reopen();
        Store& s = this->store();
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE("\"" + key + "\"" + (restarted ? " after a restart" : ""));
            EXPECT_TRUE(s.hasKey(key));
            EXPECT_EQ(s.get(key), value);
            // The fallbacks -9, -9.f and "fb" appear in no row, so a fallback cannot be mistaken
            // for a stored value.
            EXPECT_EQ(s.getInt(key, -9), std::holds_alternative<int>(value) ? std::get<int>(value) : -9);
            EXPECT_EQ(s.getFloat(key, -9.f), std::holds_alternative<float>(value) ? std::get<float>(value) : -9.f);
            EXPECT_EQ(s.getString(key, "fb"),
                      std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "fb");
        }
    }
}

TYPED_TEST_P(StoreContract, AWriteOfAnotherTypeReplacesTheValue) {
    this->store().setInt("Levels_0", 5);
    this->store().setString("Levels_0", "5");
    this->store().setFloat("Rate", 2.f);
    this->store().setInt("Rate", 2);
    this->reopen();
    Store& s = this->store();
    // Getting -1 shows both that the old int 5 is gone and that the string "5" is not parsed into
    // a number.
    EXPECT_EQ(s.getInt("Levels_0", -1), -1);
    EXPECT_EQ(s.getString("Levels_0"), "5");
    // Variants compare their alternative before their value, so a leftover 2.f would not equal the
    // int 2.
    EXPECT_EQ(s.get("Rate"), StoreValue(2));
}

TYPED_TEST_P(StoreContract, DeletedKeysStayDeleted) {
    this->store().setInt("Gold", 1);
    this->store().setInt("Pearl", 2);
    this->store().deleteKey("Gold");
    // Deleting a key that does not exist must leave the other entries alone.
    this->store().deleteKey("never written");
    this->reopen();
    EXPECT_FALSE(this->store().hasKey("Gold"));
    EXPECT_EQ(this->store().getInt("Pearl"), 2);
}

TYPED_TEST_P(StoreContract, AllListsEveryKeySorted) {
    // Written in the order b, a, c, so that insertion order cannot pass for sorted order.
    this->store().setString("b", "x");
    this->store().setInt("a", 1);
    this->store().setFloat("c", 0.25f);
    this->reopen();
    const std::vector<std::pair<std::string, StoreValue>> expected = {
        {"a", 1}, {"b", std::string("x")}, {"c", 0.25f}};
    EXPECT_EQ(this->store().all(), expected);
}

// The observer hears each changed write once, in write order, only after the outermost commit;
// unchanged values and deletes of missing keys are not writes.
TYPED_TEST_P(StoreContract, ObserverHearsCommittedChangesInOrder) {
    Store& s = this->store();
    ObservedWrites seen;
    seen.attach(s);
    s.setInt("Gold", 10);
    s.setInt("Gold", 10);
    EXPECT_EQ(seen.lines, std::vector<std::string>{"Gold=10"});
    {
        StoreTransaction outer(s);
        s.setInt("Levels_count", 2);
        {
            StoreTransaction inner(s);
            s.setString("Levels_1", "5");
            // Gold changes twice before the outermost commit, to 9 here and to 8 below. Both are
            // expected in the list, so writes of one transaction are not merged into the last
            // value per key.
            s.setInt("Gold", 9);
        }
        EXPECT_EQ(s.getString("Levels_1"), "5") << "reads see writes of an open transaction";
        // The single line is still Gold=10 from before the transaction; the end of the inner one
        // has released nothing.
        EXPECT_EQ(seen.lines.size(), 1u) << "nothing is reported before the outermost commit";
        s.setInt("Gold", 8);
    }
    s.deleteKey("Levels_1");
    s.deleteKey("missing");
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"Gold=10", "Levels_count=2", "Levels_1=5", "Gold=9", "Gold=8",
                                                    "Levels_1=<none>"}));
}

TYPED_TEST_P(StoreContract, NaNIsRefusedWithALogLine) {
    LogCapture log;
    this->store().setFloat("Speed", 1.f);
    // A refused NaN must leave the earlier 1.f in place, and under a new key it must not create an
    // entry.
    this->store().setFloat("Speed", std::nanf(""));
    this->store().setFloat("Other", std::nanf(""));
    this->reopen();
    EXPECT_EQ(this->store().getFloat("Speed"), 1.f);
    EXPECT_FALSE(this->store().hasKey("Other"));
    EXPECT_TRUE(log.has("refused to store NaN under \"Speed\""));
}

REGISTER_TYPED_TEST_SUITE_P(StoreContract, MissingKeysReadTheFallback, ValuesKeepTheirTypeAcrossRestart,
                            AWriteOfAnotherTypeReplacesTheValue, DeletedKeysStayDeleted, AllListsEveryKeySorted,
                            ObserverHearsCommittedChangesInOrder, NaNIsRefusedWithALogLine);

}  // namespace platform::testing
